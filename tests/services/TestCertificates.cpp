// A throw-away certificate authority and server certificates, made when a test starts.
// Relies on the OpenSSL 3 API; every failure throws, since a test cannot run without them.
#include "tests/services/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace aerolune::test {

namespace {

// Builds a small certificate chain in a fresh temporary folder: a self-signed CA, then two server
// leaves signed with its key, all saved as PEM files. The CA has to come first, because each leaf
// takes its issuer name, key identifier and signature from it. Keys and certificates travel in
// owning pointers that free the OpenSSL objects on return or throw, and Check turns a failed
// condition into an exception. The CA's private key is not saved, so no further leaf can be signed
// once the constructor returns.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* x) const { X509_free(x); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation failed");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context is what lets "hash" be computed from the certificate's own public key and "keyid"
  // be taken from the issuer's subject key identifier, so both must be in place before this runs.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "bad extension");
  // X509_add_ext stores a copy, at the end of the list for -1, so ext still has to be freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed CA.
Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
             const std::vector<std::pair<int, const char*>>& extensions) {
  Cert cert(X509_new());
  Check(cert != nullptr, "X509_new failed");
  // The version field counts from zero: 2 means X.509 v3, the version that may carry extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A self-signed certificate is its own signer, so its subject name must be filled in above
  // before it is copied as the issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  for (const auto& [nid, value] : extensions) AddExtension(cert.get(), signer, nid, value);
  // Signing comes last because the signature covers every field set above. X509_sign returns the
  // signature's length, hence the test for more than 0.
  Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing failed");
  return cert;
}

void WriteCert(const std::string& path, X509* cert) {
  FILE* f = fopen(path.c_str(), "w");
  Check(f != nullptr, "cannot write a certificate file");
  // The result is kept until the file is closed, so a failed write does not leak the handle when
  // Check throws.
  const bool ok = PEM_write_X509(f, cert) == 1;
  fclose(f);
  Check(ok, "PEM_write_X509 failed");
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
  FILE* f = fopen(path.c_str(), "w");
  Check(f != nullptr, "cannot write a key file");
  const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  fclose(f);
  Check(ok, "PEM_write_PrivateKey failed");
}

}  // namespace

TestCertificates::TestCertificates() {
  // mkdtemp replaces the six X characters in this buffer, so afterwards pattern holds the real
  // folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "aerolune-tls-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
  dir_ = pattern;

  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "Aerolune Test CA", nullptr, nullptr, 1,
                    {{NID_basic_constraints, "critical,CA:TRUE"},
                     {NID_key_usage, "critical,keyCertSign,cRLSign"},
                     {NID_subject_key_identifier, "hash"}});
  WriteCert(caFile(), ca.get());

  const std::vector<std::pair<int, const char*>> leafBase = {
      {NID_basic_constraints, "critical,CA:FALSE"},
      {NID_key_usage, "critical,digitalSignature"},
      {NID_ext_key_usage, "serverAuth"},
      {NID_authority_key_identifier, "keyid"}};

  Key loopKey = NewKey();
  auto loopExt = leafBase;
  // A client that connects by address is matched against the IP entry, not the DNS one, so both
  // forms are listed.
  loopExt.push_back({NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"});
  Cert loop = NewCert(loopKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2, loopExt);
  WriteCert(loopbackCertFile(), loop.get());
  WriteKey(loopbackKeyFile(), loopKey.get());

  Key otherKey = NewKey();
  auto otherExt = leafBase;
  otherExt.push_back({NID_subject_alt_name, "DNS:config.other.invalid"});
  Cert other = NewCert(otherKey.get(), "config.other.invalid", ca.get(), caKey.get(), 3, otherExt);
  WriteCert(otherHostCertFile(), other.get());
  WriteKey(otherHostKeyFile(), otherKey.get());
}

TestCertificates::~TestCertificates() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace aerolune::test
