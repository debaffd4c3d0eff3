/*
 * Checks a program file against a hexadecimal signature with the Windows cryptographic API. The
 * key and signature texts are trimmed and turned into bytes, the key is imported, the file is
 * hashed with SHA-256, and the platform compares the result with the signature. Each step returns
 * FALSE at once on failure, and CryptoHandles releases whatever had been acquired by then.
 */
#include "farsend/UpdateSignature.h"

#include "farsend/HexText.h"
#include "farsend/Settings.h"

#include <windows.h>
#include <wincrypt.h>

#include <string>

// The SHA-256 identifier (the headers show it only to newer targets; the
// enhanced RSA and AES provider has it since Windows XP SP3).
#ifndef CALG_SHA_256
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif

namespace {

// The hexadecimal text of the public key blob may be this long.
constexpr unsigned kPublicKeyMaxBytes = 4096;

CString Trimmed(const CString& text) {
    CString copy = text;
    copy.Trim();
    return copy;
}

// The platform's cryptographic handles, released in reverse order.
struct CryptoHandles {
    HCRYPTPROV provider = 0;
    HCRYPTKEY key = 0;
    HCRYPTHASH hash = 0;
    ~CryptoHandles() {
        // The hash and key belong to the provider, so its context must go last. A handle still 0
        // was never acquired and is skipped.
        if (hash) CryptDestroyHash(hash);
        if (key) CryptDestroyKey(key);
        if (provider) CryptReleaseContext(provider, 0);
    }
};

bool HashFile(HCRYPTHASH hash, const CString& path) {
    // UpdateCheck may already hold this file open for reading; asking for read access and sharing
    // reads fits beside that handle.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    BYTE buffer[65536];
    for (DWORD count = 0;;) {
        if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of 0 bytes is the end of the file. An empty file therefore hashes as
        // no data and still counts as read.
        if (count == 0) break;
        if (!CryptHashData(hash, buffer, count, 0)) {
            ok = false;
            break;
        }
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

CString ReadUpdatePublicKey() {
    return Trimmed(ReadSetting("Korvel Online", "Updates", "PublicKey", "", kPublicKeyMaxBytes));
}

BOOL VerifyUpdateSignature(const CString& programPath, const CString& signatureHex, const CString& publicKeyHex) {
    std::string keyBlob, signature;
    if (!FromHex(Trimmed(publicKeyHex).str(), keyBlob) || keyBlob.empty()) return FALSE;
    if (!FromHex(Trimmed(signatureHex).str(), signature) || signature.empty()) return FALSE;
    CryptoHandles crypto;
    // CRYPT_VERIFYCONTEXT needs no stored key container, which is enough for work with a public
    // key only.
    if (!CryptAcquireContextA(&crypto.provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return FALSE;
    if (!CryptImportKey(crypto.provider, (const BYTE*)keyBlob.data(), (DWORD)keyBlob.size(), 0, 0, &crypto.key))
        return FALSE;
    if (!CryptCreateHash(crypto.provider, CALG_SHA_256, 0, 0, &crypto.hash)) return FALSE;
    if (!HashFile(crypto.hash, programPath)) return FALSE;
    return CryptVerifySignatureA(crypto.hash, (const BYTE*)signature.data(), (DWORD)signature.size(), crypto.key,
                                 nullptr, 0);
}
