#pragma once
// Decoder of the imploded stream (the PKWARE Data Compression Library's
// format): a literal-mode byte (0 plain 8-bit literals, 1 coded literals),
// a dictionary-size byte (4, 5 or 6: 1,024, 2,048 or 4,096 bytes), then a
// bit stream, least significant bit first, of literals and copies that ends
// with the end code. Input is pulled through the read callback until it
// answers 0; every decoded byte is pushed through the write callback in
// order.

// Fills buf with up to *size bytes; returns the count, 0 at the end.
using PkwReadFn = unsigned (*)(char* buf, unsigned* size, void* context);
// Takes the *size bytes in buf.
using PkwWriteFn = void (*)(char* buf, unsigned* size, void* context);

enum ExplodeResult {
    kExplodeOk = 0,
    kExplodeBadLiteralMode = 1,  // first byte neither 0 nor 1
    kExplodeBadDictionary = 2,   // second byte not 4, 5 or 6
    kExplodeBadDistance = 3,     // a copy reaches before the first byte
    kExplodeTruncated = 4,       // input ended before the end code
};

// Decodes one stream; kExplodeOk when it was valid and complete.
ExplodeResult Explode(PkwReadFn read, PkwWriteFn write, void* context);
