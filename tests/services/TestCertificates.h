// A throw-away certificate authority and server certificates, made when a test starts.
// Relies on the OpenSSL API (EC P-256 keys, X.509 v3 extensions); files live in a temp folder.
#pragma once

#include <filesystem>
#include <string>

namespace aerolune::test {

// One CA and two leaves it signed: one for 127.0.0.1 (and localhost), one for another name.
// The folder and its files are removed again with the object.
class TestCertificates {
 public:
  TestCertificates();
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  std::string caFile() const { return File("ca.pem"); }
  std::string loopbackCertFile() const { return File("loopback.pem"); }
  std::string loopbackKeyFile() const { return File("loopback.key"); }
  std::string otherHostCertFile() const { return File("other.pem"); }
  std::string otherHostKeyFile() const { return File("other.key"); }

 private:
  std::string File(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

}  // namespace aerolune::test
