#pragma once
// The text side of web queries: the request text sent after the host, and
// values found in a reply. A reply is free text in which each value stands
// between its key (a word ending in "::", such as "MIXresult::") and the
// next "::".
#include "mfc/String.h"

#include <vector>

struct QueryParam {
    CString name;
    CString value;
};

// The path, then "name=value&" for each parameter in order. Characters that
// would change the request's meaning are percent-encoded: blanks as %20,
// and "&", "=", "#", "%", "+", '"', control characters and bytes of 128 or
// more. The path itself is sent as given, blanks aside.
CString BuildQueryText(const CString& path, const std::vector<QueryParam>& params);

// One name or value of a query, percent-encoded as above.
CString EscapeQueryValue(const CString& text);

// The value after the first occurrence of key, up to the next "::" (empty
// when none follows). found tells whether the key occurs at all.
CString FindReplyValue(const CString& reply, const CString& key, bool& found);
