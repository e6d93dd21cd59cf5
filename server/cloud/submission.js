// Checks a submitted run before it is stored: types, the version's caps, the recording's size.
// Relies on Node's zlib and crypto and on server/versions.json for what each version allows.
'use strict';

const crypto = require('crypto');
const zlib = require('zlib');
const versions = require('../versions.json');

// Far above a long run (a minute of play packs to about 14 KB) and below nginx's body cap.
const MAX_COMPRESSED_BYTES = 1024 * 1024;
// What a recording may grow to when unpacked, so a small body cannot expand without bound.
const MAX_RECORDING_BYTES = 32 * 1024 * 1024;
const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;
const SEED = /^[0-9]{1,20}$/;

class Refused extends Error {}

function integer(params, field, min, max) {
  const value = params[field];
  if (typeof value !== 'number' || !Number.isSafeInteger(value)) {
    throw new Refused(`${field} must be a whole number`);
  }
  if (value < min || value > max) {
    throw new Refused(`${field} ${value} is outside ${min}..${max}`);
  }
  return value;
}

// The stored fields of a run, or a Refused error naming the field at fault.
function checkSubmission(params) {
  const version = params.version;
  if (typeof version !== 'string' || !Object.prototype.hasOwnProperty.call(versions, version)) {
    throw new Refused(`version ${JSON.stringify(version)} is not one this server takes`);
  }
  const caps = versions[version];
  const score = integer(params, 'score', 0, caps.maxScore);
  const frames = integer(params, 'frames', 1, caps.maxFrames);
  if (typeof params.seed !== 'string' || !SEED.test(params.seed) || BigInt(params.seed) >= 2n ** 64n) {
    throw new Refused('seed must be an unsigned 64-bit number written in decimal');
  }
  const recording = params.recording;
  if (typeof recording !== 'string' || recording.length === 0 || !BASE64.test(recording)) {
    throw new Refused('recording must be gzip data in base64');
  }
  const packed = Buffer.from(recording, 'base64');
  if (packed.length > MAX_COMPRESSED_BYTES) {
    throw new Refused(`recording is ${packed.length} bytes, more than ${MAX_COMPRESSED_BYTES}`);
  }
  let text;
  try {
    text = zlib.gunzipSync(packed, { maxOutputLength: MAX_RECORDING_BYTES });
  } catch (e) {
    throw new Refused(e.code === 'ERR_BUFFER_TOO_LARGE'
      ? `recording unpacks to more than ${MAX_RECORDING_BYTES} bytes`
      : 'recording is not gzip data');
  }
  const digest = crypto.createHash('sha256').update(text).digest('hex');
  return { version, score, frames, seed: params.seed, recording, digest };
}

module.exports = { Refused, checkSubmission, MAX_COMPRESSED_BYTES, MAX_RECORDING_BYTES };
