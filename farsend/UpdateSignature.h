#pragma once
// A downloaded wizard is handed to the studio (which runs it) only when it
// carries the publisher's signature. The signature is an RSA signature
// (PKCS #1 v1.5) over the SHA-256 of the program's bytes, served beside the
// program as "<program path>.sig": the signature's bytes in the order the
// platform's CryptSignHash writes them, as hexadecimal text. The publisher's
// public key is a setting of the deployment, "Korvel Online\Updates"
// "PublicKey": the key's PUBLICKEYBLOB as hexadecimal text. Without that
// setting no update is taken.
#include "mfc/String.h"

inline constexpr char kSignatureSuffix[] = ".sig";

// The public key setting, or empty.
CString ReadUpdatePublicKey();

// TRUE when signatureHex is a valid signature by the key publicKeyHex of the
// file's bytes. Any fault (unreadable file, bad text, key or signature)
// gives FALSE.
BOOL VerifyUpdateSignature(const CString& programPath, const CString& signatureHex, const CString& publicKeyHex);
