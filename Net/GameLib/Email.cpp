// The e-mail check follows the pattern "*@*.*" (or "*@*") literally: each
// "@" or "." of the pattern is taken by the first such character of the
// address in turn, and the rules on single characters mark the rest.
#include "Net/GameLib/Email.h"

#include "Base/Rtl/Assert.h"
#include "Base/Services/CharClass.h"

bool EmailValidateChar(char16_t ch, uint32_t flags) {
    if ((ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
        return true;
    switch (ch) {
        case u'+':
        case u'-':
        case u'.':
        case u'@':
        case u'_':
            return true;
        case u';':
        case u'\\':
            return (flags & EMAIL_FLAG_DOMAIN_USER) != 0;
    }
    return false;
}

unsigned EmailValidate(char16_t dst[], const char16_t src[], unsigned maxDstChars, uint32_t flags) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(src, "src");
    ASSERTMSG(maxDstChars, "maxDstChars");
    // The pattern's literal characters; its "*" parts lie between them.
    const char16_t* const pattern = flags & EMAIL_FLAG_NO_DOMAIN_DOT ? u"@" : u"@.";
    unsigned literal = 0;
    unsigned lastMatchEnd = 0;  // index just after the last pattern match
    char16_t prevRole = 0;
    unsigned result = EMAIL_RESULT_OK;
    unsigned i = 0;
    for (; i < maxDstChars; ++i) {
        const char16_t ch = CharToLowerAscii(src[i]);
        dst[i] = ch;
        if (!ch)
            break;
        const char16_t role = (flags & EMAIL_FLAG_DOMAIN_USER) && ch == u'\\' ? u'@' : ch;
        const bool afterAt = literal > 0;
        const bool separator = role == u'@' || role == u'.';
        const bool last = src[i + 1] == 0;
        const bool bad = !EmailValidateChar(ch, flags) || (role == u'@' && afterAt) ||
                         (separator && (prevRole == u'@' || prevRole == u'.')) || (role == u'+' && afterAt) ||
                         (last && !(ch >= u'0' && ch <= u'9') && !CharIsLetter(ch));
        if (bad) {
            dst[i] = u'#';
            result = EMAIL_RESULT_BAD_CHAR;
        }
        if (pattern[literal] && role == pattern[literal]) {
            if (i == lastMatchEnd)
                result = EMAIL_RESULT_INCOMPLETE;  // the part before it is empty
            lastMatchEnd = i + 1;
            ++literal;
        }
        prevRole = role;
    }
    if (i == maxDstChars) {
        dst[maxDstChars - 1] = 0;
        return EMAIL_RESULT_TOO_LONG;
    }
    return pattern[literal] ? EMAIL_RESULT_INCOMPLETE : result;
}
