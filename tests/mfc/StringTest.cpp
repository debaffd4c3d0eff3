// String operations, one table row per case.
#include "mfc/String.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table: a label for failure messages, the operation, and the text it must give.
// Every result is a string, so numbers and truth values pass through Num first, and a single
// comparison serves all rows.
struct Case {
    const char* what;
    // The operation is stored, not run, while the table is built. std::function also lets lambdas
    // with and without captures share one row type.
    std::function<CString()> run;
    const char* expected;
};

CString Num(int n) {
    CString s;
    s.Format("%d", n);
    return s;
}

CString Trimmed(CString s, int how) {
    // Bit 1 trims the left side and bit 2 the right, so 3 trims both. For example, 2 skips this
    // line and keeps the leading blanks.
    if (how & 1) s.TrimLeft();
    if (how & 2) s.TrimRight();
    return s;
}

// The editing methods change a string in place, and some return a count, so they cannot serve
// directly as a row's result. This runs f on a private copy and returns that copy. f must take its
// argument by reference, or the edit would be lost.
template <class F>
CString Apply(CString s, F f) {
    f(s);
    return s;
}

}  // namespace

TEST(String, Operations) {
    // The repeated letters make the search direction and start visible: 'b' is at 1 and 4, so
    // ReverseFind gives 4, and 'a' searched from 1 is found at 3. Rows capture this string by
    // reference, so it must outlive the table.
    const CString abc("abcabc");
    // Out-of-range arguments are clamped instead of failing: Left(99) gives all six characters,
    // Left(-1) none, and Mid(-2, 2) starts at 0 and gives "ab". A search starting past the end
    // gives -1, the same as a missing text.
    const Case cases[] = {
        {"Format", [] { CString s; s.Format("%s-%03d-%.2f-%c", "x", 7, 1.5, 'q'); return s; }, "x-007-1.50-q"},
        {"Format long",
         [] {
             CString s;
             // The temporary std::string lives until the end of this statement, so its pointer
             // stays valid throughout the call.
             s.Format("%s", std::string(1000, 'k').c_str());
             // Comparing the length is enough to show that long output is not cut off, without a
             // thousand characters in the table.
             return Num(s.GetLength());
         },
         "1000"},
        {"GetLength", [&] { return Num(abc.GetLength()); }, "6"},
        {"IsEmpty", [] { return Num(CString().IsEmpty()); }, "1"},
        {"null pointer is empty", [] { return CString((LPCTSTR)nullptr); }, ""},
        {"repeat", [] { return CString('-', 3); }, "---"},
        {"Left", [&] { return abc.Left(2); }, "ab"},
        {"Left beyond", [&] { return abc.Left(99); }, "abcabc"},
        {"Left negative", [&] { return abc.Left(-1); }, ""},
        {"Right", [&] { return abc.Right(2); }, "bc"},
        {"Right beyond", [&] { return abc.Right(10); }, "abcabc"},
        {"Mid", [&] { return abc.Mid(2, 3); }, "cab"},
        {"Mid to end", [&] { return abc.Mid(4); }, "bc"},
        {"Mid past end", [&] { return abc.Mid(9, 2); }, ""},
        {"Mid negative start", [&] { return abc.Mid(-2, 2); }, "ab"},
        {"Find char", [&] { return Num(abc.Find('c')); }, "2"},
        {"Find char from", [&] { return Num(abc.Find('a', 1)); }, "3"},
        {"Find string", [&] { return Num(abc.Find("ca")); }, "2"},
        {"Find missing", [&] { return Num(abc.Find("zz")); }, "-1"},
        {"Find past end", [&] { return Num(abc.Find('a', 10)); }, "-1"},
        {"ReverseFind", [&] { return Num(abc.ReverseFind('b')); }, "4"},
        {"ReverseFind missing", [&] { return Num(abc.ReverseFind('q')); }, "-1"},
        {"FindOneOf", [&] { return Num(abc.FindOneOf("xc")); }, "2"},
        {"MakeUpper", [] { return Apply(CString("Mix 1.trk"), [](CString& s) { s.MakeUpper(); }); }, "MIX 1.TRK"},
        {"MakeLower", [] { return Apply(CString("Mix 1.TRK"), [](CString& s) { s.MakeLower(); }); }, "mix 1.trk"},
        {"TrimLeft", [] { return Trimmed(" \t x y \r\n", 1); }, "x y \r\n"},
        {"TrimRight", [] { return Trimmed(" \t x y \r\n", 2); }, " \t x y"},
        {"Trim all blank", [] { return Trimmed("   ", 3); }, ""},
        {"TrimRight chars", [] { return Apply(CString("path\\\\"), [](CString& s) { s.TrimRight('\\'); }); }, "path"},
        {"TrimLeft set", [] { return Apply(CString("xyxhello"), [](CString& s) { s.TrimLeft("xy"); }); }, "hello"},
        {"Replace string", [] { return Apply(CString("a.b.c"), [](CString& s) { s.Replace(".", "::"); }); }, "a::b::c"},
        {"Replace count", [] { CString s("aaa"); return Num(s.Replace("a", "bb")); }, "3"},
        {"Replace char", [] { return Apply(CString("a/b/c"), [](CString& s) { s.Replace('/', '\\'); }); }, "a\\b\\c"},
        {"Remove", [] { return Apply(CString("a-b-c"), [](CString& s) { s.Remove('-'); }); }, "abc"},
        {"Insert", [] { return Apply(CString("ac"), [](CString& s) { s.Insert(1, "b"); }); }, "abc"},
        {"Delete", [] { return Apply(CString("abcd"), [](CString& s) { s.Delete(1, 2); }); }, "ad"},
        {"Compare less", [] { return Num(CString("abc").Compare("abd")); }, "-1"},
        {"Compare equal", [] { return Num(CString("abc").Compare("abc")); }, "0"},
        {"CompareNoCase", [] { return Num(CString("TRACK.trk").CompareNoCase("track.TRK")); }, "0"},
        {"CompareNoCase order", [] { return Num(CString("B").CompareNoCase("a")); }, "1"},
        {"operator <", [] { return Num(CString("Alpha") < CString("Beta")); }, "1"},
        {"operator ==", [] { return Num(CString("x") == "x" && !(CString("x") != "x")); }, "1"},
        {"plus", [] { return CString("a") + "b" + 'c' + CString("d"); }, "abcd"},
        {"plus pointer first", [] { return "x" + CString("y"); }, "xy"},
        {"plus equals", [] { CString s("a"); s += "b"; s += 'c'; s += CString("d"); return s; }, "abcd"},
        {"GetBuffer/ReleaseBuffer", [] {
             CString s;
             // Asks for room for ten characters. The string's own length is not updated by writes
             // through this pointer.
             char* p = s.GetBuffer(10);
             p[0] = 'h';
             p[1] = 'i';
             // ReleaseBuffer without an argument finds the new length by looking for this
             // terminator, so it has to be written first.
             p[2] = '\0';
             s.ReleaseBuffer();
             // Appending the length proves that it was recomputed as 2, not left at the ten
             // characters requested.
             return s + Num(s.GetLength());
         }, "hi2"},
        {"ReleaseBuffer length", [] {
             CString s("abcdef");
             // Zero asks for no extra room, and the existing six characters stay in place.
             s.GetBuffer(0);
             // An explicit length cuts the text there without a search for a terminator, so
             // "abcdef" becomes "abc".
             s.ReleaseBuffer(3);
             return s;
         }, "abc"},
        {"SetAt", [] { return Apply(CString("cat"), [](CString& s) { s.SetAt(0, 'b'); }); }, "bat"},
        {"index", [] { CString s("xyz"); return CString(s[1], 1) + CString(s.GetAt(2), 1); }, "yz"},
        {"SpanExcluding", [] { return CString("name.ext").SpanExcluding("."); }, "name"},
        {"SpanIncluding", [] { return CString("123abc").SpanIncluding("0123456789"); }, "123"},
        {"MakeReverse", [] { return Apply(CString("abc"), [](CString& s) { s.MakeReverse(); }); }, "cba"},
        {"LPCTSTR", [] { CString s("text"); LPCTSTR p = s; return CString(p + 1); }, "ext"},
    };
    // The comparison is by content, since one side is a CString. EXPECT lets the remaining rows
    // run after a mismatch, and the label tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}
