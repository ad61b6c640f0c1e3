// The fix-up passes. Pass 1 cuts the text into spans and finds each tag's
// row; pass 2 writes the spans, letting each tag act on what lies around it:
// markers describe the neighbouring words, articles and particles are chosen
// by them, plurals and forms rewrite the word before them.
#include "Engine/Text/TextFixup.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextFixupInt.h"

namespace {

// The order is used in arithmetic. Subtracting FIXUP_MARK_M from a marker code gives the gender,
// and adding GENDER_PM gives its plural: GENDER_F, 1, plus 3 is GENDER_PF, 4. The first three
// values also index the German and French forms.
enum Gender { GENDER_M, GENDER_F, GENDER_N, GENDER_PM, GENDER_PF, GENDER_PN };
// The values are the column numbers of the Korean particle table.
enum Sound { SOUND_CONSONANT, SOUND_VOWEL, SOUND_UNKNOWN };
constexpr unsigned kTagLogUnits = 15;

// Accepts ASCII digits, ASCII letters and units from 192 up. Spaces, hyphens and apostrophes end a
// word, so "l'eau" is two words.
bool IsWordUnit(char16_t unit) {
    return !(unit <= 47 || (unit >= 58 && unit <= 64) || (unit >= 91 && unit <= 96) || (unit >= 123 && unit <= 191));
}
bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}
// Lowercasing first lets one list serve both cases. The hexadecimal units are the vowels with a
// grave accent or a diaeresis.
bool IsItalianVowel(char16_t unit) {
    switch (CharToLower(unit)) {
    case u'a': case u'e': case u'i': case u'o': case u'u':
    case 0xE0: case 0xE4: case 0xE8: case 0xEB: case 0xEC: case 0xEF: case 0xF2: case 0xF6: case 0xF9: case 0xFC:
        return true;
    default:
        return false;
    }
}

// The state of pass 2. Conditions are read from the spans, which reach both ways from a tag, while
// changes are made at the end of out, where the text before the tag already stands. Text after the
// tag is not written yet, so it can be influenced only through dropUnit.
struct Fixer {
    const TextWord* in;
    TArray<TextSpan>& spans;
    uint32_t language;
    uint32_t playerSex;
    TArray<TextWord>* out;
    // One index is enough: the space lies in the span right after the tag, so it has been passed
    // before a later tag can set this again.
    uint32_t dropUnit = UINT32_MAX;  // a space not to output

    // A span that is not a tag gives UINT32_MAX, which lets callers compare with marker codes
    // without testing the span type first.
    uint32_t Code(unsigned i) const {
        return spans[i].spanType == SPAN_TYPE_FIXUP ? spans[i].fixupData->fixup : UINT32_MAX;
    }
    bool IsTag(unsigned i) const { return spans[i].spanType == SPAN_TYPE_FIXUP; }
    // Boundaries and articles fence off a phrase. Marker scans stop at them, so that an article
    // does not take its gender or number from the noun of the next one.
    bool EndsScan(unsigned i) const {
        return IsTag(i) && (spans[i].fixupData->type == FIXUP_TYPE_BOUNDARY ||
                            spans[i].fixupData->type == FIXUP_TYPE_ARTICLE);
    }
    // A number standing before a noun must not count as the noun itself; the first unit decides.
    bool IsNonDigitWord(unsigned i) const {
        return spans[i].spanType == SPAN_TYPE_WORD && !IsDigit(in[spans[i].first]);
    }

    // Walks back from the tag, and the nearest number marker decides. Plain gender markers are
    // passed over, and reaching a boundary, an article or the start of the text means singular.
    bool PluralBefore(unsigned tag) const {
        for (unsigned i = tag; i-- > 0;) {
            if (!IsTag(i))
                continue;
            if (EndsScan(i))
                return false;
            const uint32_t code = Code(i);
            if (code == FIXUP_MARK_PN || code == FIXUP_MARK_PF || code == FIXUP_MARK_PM || code == FIXUP_MARK_P ||
                code == FIXUP_MARK_PLUR)
                return true;
            if (code == FIXUP_MARK_SING)
                return false;
        }
        return false;
    }

    // The forward counterpart of PluralBefore. FIXUP_MARK_PLUR counts here if no word other than a
    // number stands between the tag and the marker: article, "3", marker is plural, but article,
    // "coin", marker is singular.
    bool PluralAfter(unsigned tag) const {
        bool wordBefore = false;
        for (unsigned i = tag + 1; i < spans.Count(); ++i) {
            if (IsNonDigitWord(i))
                wordBefore = true;
            if (!IsTag(i))
                continue;
            if (EndsScan(i))
                return false;
            const uint32_t code = Code(i);
            if (code == FIXUP_MARK_PN || code == FIXUP_MARK_PF || code == FIXUP_MARK_PM || code == FIXUP_MARK_P)
                return true;
            if (code == FIXUP_MARK_PLUR)
                return !wordBefore;
            if (code == FIXUP_MARK_SING)
                return false;
        }
        return false;
    }

    // The first gender marker wins. Plural markers are reduced to their gender, because the German
    // and French callers test PluralAfter separately. With no marker the result is GENDER_N, which
    // the French tables show as a form covering both genders.
    Gender GenderAfter(unsigned tag) const {
        for (unsigned i = tag + 1; i < spans.Count(); ++i) {
            if (!IsTag(i))
                continue;
            if (EndsScan(i))
                break;
            switch (Code(i)) {
            case FIXUP_MARK_M: case FIXUP_MARK_PM: return GENDER_M;
            case FIXUP_MARK_F: case FIXUP_MARK_PF: return GENDER_F;
            case FIXUP_MARK_N: case FIXUP_MARK_PN: return GENDER_N;
            default: break;
            }
        }
        return GENDER_N;
    }

    // Gives gender and number in one value for Italian and Spanish. The first gender marker fixes
    // the gender, while number markers are followed up to the end of the phrase, so a later
    // FIXUP_MARK_SING cancels an earlier FIXUP_MARK_P. For example, FIXUP_MARK_F followed by
    // FIXUP_MARK_P gives GENDER_PF.
    Gender GenderNumberAfter(unsigned tag) const {
        int gender = -1;
        bool plural = false;
        bool wordBefore = false;
        for (unsigned i = tag + 1; i < spans.Count(); ++i) {
            if (IsNonDigitWord(i))
                wordBefore = true;
            if (!IsTag(i))
                continue;
            if (EndsScan(i))
                break;
            const uint32_t code = Code(i);
            if (gender < 0 && code >= FIXUP_MARK_M && code <= FIXUP_MARK_PN)
                gender = int(code - FIXUP_MARK_M);  // the marker codes follow the Gender order
            else if (code == FIXUP_MARK_P)
                plural = true;
            else if (code == FIXUP_MARK_PLUR)
                plural = plural || !wordBefore;
            else if (code == FIXUP_MARK_SING)
                plural = false;
        }
        if (gender < 0)
            gender = GENDER_N;
        // A gender that is already plural must not be raised again: GENDER_PF, 4, plus 3 would lie
        // outside the enum.
        if (plural && gender <= GENDER_N)
            gender += GENDER_PM;
        return Gender(gender);
    }

    // A marker standing after the tag before the next boundary or article.
    bool MarkerAfter(unsigned tag, uint32_t marker) const {
        for (unsigned i = tag + 1; i < spans.Count(); ++i) {
            if (EndsScan(i))
                return false;
            if (Code(i) == marker)
                return true;
        }
        return false;
    }
    bool NoArticle(unsigned tag) const { return MarkerAfter(tag, FIXUP_MARK_U); }
    bool Proper(unsigned tag) const { return MarkerAfter(tag, FIXUP_MARK_PROPER); }

    // The next word span after the tag, or -1.
    int NextWord(unsigned tag) const {
        // Unlike the marker scans, this one does not stop at boundaries or articles.
        for (unsigned i = tag + 1; i < spans.Count(); ++i) {
            if (spans[i].spanType == SPAN_TYPE_WORD)
                return int(i);
        }
        return -1;
    }

    // Judges the last unit of the nearest word before the tag, which decides the form of a Korean
    // particle.
    Sound PreviousSound(unsigned tag) const {
        for (unsigned i = tag; i-- > 0;) {
            if (spans[i].spanType != SPAN_TYPE_WORD)
                continue;
            const char16_t unit = in[spans[i].last];
            // Hangul syllables are laid out in groups of 28, one for each possible final, the
            // first having none. 0xAC00 leaves remainder 0 and ends in a vowel; 0xAC01 leaves 1
            // and ends in a consonant.
            if (unit >= 0xAC00 && unit <= 0xD7A3)
                return (unit - 0xAC00) % 28 ? SOUND_CONSONANT : SOUND_VOWEL;
            switch (unit) {
            // Digits are judged by how they are read in Korean: 1 is "il", ending in a consonant,
            // and 2 is "i", ending in a vowel.
            case u'0': case u'1': case u'3': case u'6': case u'7': case u'8': return SOUND_CONSONANT;
            case u'2': case u'4': case u'5': case u'9': return SOUND_VOWEL;
            default: return SOUND_UNKNOWN;
            }
        }
        return SOUND_UNKNOWN;
    }

    // Used when an article writes nothing or ends in an apostrophe, so that the space meant to
    // follow it does not remain. The span directly after the tag must be of the OTHER type, where
    // spaces are placed.
    void DropSpace(unsigned tag) {
        if (tag + 1 >= spans.Count() || spans[tag + 1].spanType != SPAN_TYPE_OTHER)
            return;
        // Token units between segments are not output; look past them.
        for (uint32_t at = spans[tag + 1].first; at <= spans[tag + 1].last; ++at) {
            if (in[at] == TERM_INTERMEDIATE || in[at] == CONCAT_LITERAL)
                continue;
            // The first visible unit settles it: of two spaces one is dropped, and if punctuation
            // comes first nothing is.
            if (in[at] == u' ')
                dropUnit = at;
            return;
        }
    }

    // Removes the word that ends the output: digits, Latin letters and
    // units from 192 up.
    void StripWord() {
        // Works on the output, so it also removes what earlier tags added to the word. With "two
        // foot" it stops at the space and leaves "two ".
        while (out->Count()) {
            const char16_t unit = out->Last();
            const bool latin = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
            if (!IsDigit(unit) && !latin && unit < 192)
                break;
            out->ShrinkCount(out->Count() - 1);
        }
    }

    void Write(const char16_t* text) {
        for (; *text; ++text)
            out->Add(*text);
    }

    // The quoted text of a tag with one: from after its first quote to
    // before the quote that ends it.
    void WriteQuoted(unsigned tag) {
        const TextSpan& span = spans[tag];
        uint32_t at = span.first + 1;
        while (at < span.last && in[at] != u'"')
            ++at;
        // For [x"feet"] the last unit is the bracket and the one before it the closing quote, so
        // the loop below copies feet. If no quote is found, the start already lies past the end
        // and nothing is written.
        const uint32_t end = span.last >= 1 ? span.last - 1 : span.last;  // the closing quote
        for (++at; at < end; ++at)
            out->Add(in[at]);
    }

    // Italian onset of the next word: 0 consonant, 1 vowel, 2 s impura and
    // the like, 3 no word.
    unsigned ItalianOnset(unsigned tag) const {
        const int word = NextWord(tag);
        if (word < 0)
            return 3;
        const TextSpan& span = spans[unsigned(word)];
        const char16_t first = CharToLower(in[span.first]);
        // A word of one unit has no second letter; 0 stands for that and matches none of the pairs
        // below.
        const char16_t second = span.last > span.first ? CharToLower(in[span.first + 1]) : 0;
        if (IsItalianVowel(first) || first == u'h' || first == u'y') {
            // An i before another vowel sounds like a consonant and takes the same articles as
            // group 2: "iodio" gives "lo" and "uno".
            const bool semivowel = (first == u'i' || first == 0xEC || first == 0xEF) && second && IsItalianVowel(second);
            return semivowel ? 2 : 1;
        }
        // "zaino" is in this group and gets "lo", while "sale" has a vowel after its s and falls
        // to group 0, which gives "il".
        if ((first == u'g' && second == u'n') || (first == u'p' && (second == u'n' || second == u's')) ||
            (first == u's' && !(second && IsItalianVowel(second))) || first == u'x' || first == u'z')
            return 2;
        return 0;
    }

    // Writes the digit separator unless a FIXUP_MARK_NOSEP stands earlier in the same run. The
    // walk back crosses digits and other tags but stops at a space, punctuation or a boundary, so
    // the marker affects just the number it is attached to.
    void Separator(unsigned tag) {
        for (unsigned i = tag; i-- > 0;) {
            if (spans[i].spanType == SPAN_TYPE_OTHER || Code(i) == FIXUP_BOUNDARY)
                break;
            if (Code(i) == FIXUP_MARK_NOSEP)
                return;
        }
        // 1234 is shown as 1.234 in these four languages and as 1,234 otherwise.
        const bool dot = language == TEXT_LANG_FRENCH || language == TEXT_LANG_GERMAN ||
                         language == TEXT_LANG_ITALIAN || language == TEXT_LANG_SPANISH;
        out->Add(dot ? u'.' : u',');
    }

    // Looks through the whole text, not just around the tag. The first base or alternate form
    // marker decides, and without one the player's sex does.
    bool FormChanges() const {
        for (unsigned i = 0; i < spans.Count(); ++i) {
            if (Code(i) == FIXUP_MARK_BASE_FORM)
                return false;
            if (Code(i) == FIXUP_MARK_ALT_FORM)
                return true;
        }
        return playerSex != 0;
    }

    void German(unsigned tag, uint32_t code) {
        // Per article: the definite one it becomes for a proper name (or
        // none for a definite one), then plural, masculine, feminine, neuter.
        struct Forms {
            uint32_t proper;
            const char16_t* plural;
            const char16_t* forms[3];
        };
        // The rows must stay in the order of the codes from FIXUP_DE_EIN on, since the code is the
        // index. A null plural means that the article has no plural form.
        static const Forms kForms[] = {
            {FIXUP_DE_DER, nullptr, {u"ein", u"eine", u"ein"}},        // ein
            {FIXUP_DE_DEN, nullptr, {u"einen", u"eine", u"ein"}},      // einen
            {FIXUP_DE_DEM, nullptr, {u"einem", u"einer", u"einem"}},   // einem
            {FIXUP_DE_DES, nullptr, {u"eines", u"einer", u"eines"}},   // eines
            {UINT32_MAX, u"die", {u"der", u"die", u"das"}},            // der
            {UINT32_MAX, u"die", {u"den", u"die", u"das"}},            // den
            {UINT32_MAX, u"den", {u"dem", u"der", u"dem"}},            // dem
            {UINT32_MAX, u"der", {u"des", u"der", u"des"}},            // des
        };
        if (NoArticle(tag)) {
            DropSpace(tag);
            return;
        }
        const Forms* forms = &kForms[code - FIXUP_DE_EIN];
        // The definite article keeps the grammatical case: einem before a proper name becomes dem.
        if (forms->proper != UINT32_MAX && Proper(tag))
            forms = &kForms[forms->proper - FIXUP_DE_EIN];
        // Number is settled before gender because German articles have one plural for the three
        // genders. An indefinite article disappears here together with its space.
        if (PluralAfter(tag)) {
            if (forms->plural)
                Write(forms->plural);
            else
                DropSpace(tag);
            return;
        }
        Write(forms->forms[GenderAfter(tag)]);
    }

    // The row comes from ItalianOnset and the column from gender and number: masculine, feminine,
    // then their plurals. "amica" marked feminine has onset 1, so the definite article is "l'",
    // the space goes, and the text reads "l'amica".
    void Italian(unsigned tag, bool definite) {
        static const char16_t* const kUn[4][4] = {
            {u"un", u"una", u"dei", u"delle"},
            {u"un", u"un'", u"degli", u"delle"},
            {u"uno", u"una", u"degli", u"delle"},
            {u"", u"", u"", u""},
        };
        static const char16_t* const kIl[4][4] = {
            {u"il", u"la", u"i", u"le"},
            {u"l'", u"l'", u"gli", u"le"},
            {u"lo", u"la", u"gli", u"le"},
            {u"", u"", u"", u""},
        };
        if (NoArticle(tag)) {
            DropSpace(tag);
            return;
        }
        if (!definite && Proper(tag))
            definite = true;
        const unsigned onset = ItalianOnset(tag);
        unsigned column = 0;
        switch (GenderNumberAfter(tag)) {
        case GENDER_F: column = 1; break;
        case GENDER_PM: column = 2; break;
        case GENDER_PF: column = 3; break;
        default: column = 0; break;
        }
        const char16_t* text = (definite ? kIl : kUn)[onset][column];
        Write(text);
        // An elided article joins the next word directly. The test for an empty text must come
        // first, since the row for a missing word has no last unit to look at.
        if (*text && text[StrLen(text) - 1] == u'\'')
            DropSpace(tag);
    }

    void Spanish(unsigned tag, bool definite) {
        if (NoArticle(tag)) {
            DropSpace(tag);
            return;
        }
        if (!definite && Proper(tag))
            definite = true;
        static const char16_t* const kForms[2][4] = {{u"un", u"una", u"unos", u"unas"}, {u"el", u"la", u"los", u"las"}};
        unsigned column = 0;
        switch (GenderNumberAfter(tag)) {
        case GENDER_F: column = 1; break;
        case GENDER_PM: column = 2; break;
        case GENDER_PF: column = 3; break;
        default: column = 0; break;
        }
        // The flag is the row index: false selects the indefinite forms and true the definite
        // ones.
        Write(kForms[definite][column]);
    }

    // The order of the tests matters. "les" is not shortened before a vowel, so plural comes
    // before elision, and "l'" serves both genders, so elision comes before gender.
    void FrenchLe(unsigned tag) {
        if (NoArticle(tag)) {
            DropSpace(tag);
            return;
        }
        if (PluralAfter(tag)) {
            Write(u"les");
            return;
        }
        const int word = NextWord(tag);
        if (word >= 0) {
            const char16_t first = CharToLower(in[spans[unsigned(word)].first]);
            if (first == u'a' || first == u'e' || first == u'i' || first == u'o' || first == u'u' || first == u'y') {
                Write(u"l'");
                DropSpace(tag);
                return;
            }
        }
        static const char16_t* const kForms[3] = {u"le", u"la", u"le(la)"};
        Write(kForms[GenderAfter(tag)]);
    }

    // Rows follow the particle codes from FIXUP_KO_IGA on, and columns follow Sound. The third
    // column writes both forms for a word whose ending is not known.
    void Korean(unsigned tag, uint32_t code) {
        static const char16_t* const kForms[][3] = {
            {u"이", u"가", u"이(가)"},
            {u"은", u"는", u"은(는)"},
            {u"을", u"를", u"을(를)"},
            {u"과", u"와", u"과(와)"},
            {u"으로", u"로", u"(으)로"},
        };
        Write(kForms[code - FIXUP_KO_IGA][PreviousSound(tag)]);
    }

    // Replaces the final vowel of the word before the tag when that word is plural: "libro" with
    // "i" becomes "libri", and "fuoco" with "hi" becomes "fuochi". An empty ending just removes
    // the vowel, and output ending in another letter stays unchanged.
    void ItalianEnding(unsigned tag, const char16_t* ending) {
        if (PluralBefore(tag) && out->Count() && IsItalianVowel(out->Last())) {
            out->ShrinkCount(out->Count() - 1);
            Write(ending);
        }
    }

    // Carries out one tag at the point the output has reached. Endings and forms edit what is
    // already written, while articles look ahead in the spans to the words that follow.
    void Act(unsigned tag) {
        const TextFixupRow* row = spans[tag].fixupData;
        switch (row->fixup) {
        case FIXUP_ESCAPE_LBRACKET: Write(u"["); break;
        case FIXUP_ESCAPE_RBRACKET: Write(u"]"); break;
        case FIXUP_ESCAPE_AUTO_DIGIT_SEPARATOR: Separator(tag); break;
        case FIXUP_GENDER_FORM:
            // This form depends on the form markers or the player's sex, whereas the quoted plural
            // forms below depend on the markers before the tag.
            if (FormChanges()) {
                StripWord();
                WriteQuoted(tag);
            }
            break;
        case FIXUP_QUOTE_FORM:
        case FIXUP_PLURAL_FORM:
            if (PluralBefore(tag)) {
                StripWord();
                WriteQuoted(tag);
            }
            break;
        case FIXUP_SUFFIX:
            if (PluralBefore(tag))
                Write(row->name);
            break;
        case FIXUP_FR_AL:
            // "cheval[al]" after a plural is "chevaux": the final "l"
            // becomes "ux".
            if (PluralBefore(tag) && out->Count() && out->Last() == u'l') {
                out->ShrinkCount(out->Count() - 1);
                Write(u"ux");
            }
            break;
        case FIXUP_IT_E: ItalianEnding(tag, u"e"); break;
        case FIXUP_IT_A: ItalianEnding(tag, u"a"); break;
        case FIXUP_IT_I: ItalianEnding(tag, u"i"); break;
        case FIXUP_IT_HI: ItalianEnding(tag, u"hi"); break;
        case FIXUP_IT_NONE: ItalianEnding(tag, u""); break;
        case FIXUP_EN_AN:
            if (NoArticle(tag) || Proper(tag)) {
                DropSpace(tag);
            } else if (const int word = NextWord(tag); word < 0) {
                Write(u"a(n)");
            } else {
                const char16_t first = CharToLower(in[spans[unsigned(word)].first]);
                // The digit 8 is included because it is read "eight": "an 8".
                const bool an = first == u'8' || first == u'a' || first == u'e' || first == u'i' || first == u'o' ||
                                first == u'u';
                Write(an ? u"an" : u"a");
            }
            break;
        case FIXUP_EN_THE:
            if (NoArticle(tag) || Proper(tag))
                DropSpace(tag);
            else
                Write(u"the");
            break;
        case FIXUP_FR_UN:
            if (NoArticle(tag)) {
                DropSpace(tag);
            } else if (Proper(tag)) {
                // Before a proper name the indefinite article gives way to the definite one, with
                // its plural and elision rules.
                FrenchLe(tag);
            } else if (PluralAfter(tag)) {
                Write(u"des");
            } else {
                static const char16_t* const kForms[3] = {u"un", u"une", u"un(e)"};
                Write(kForms[GenderAfter(tag)]);
            }
            break;
        case FIXUP_FR_LE: FrenchLe(tag); break;
        case FIXUP_IT_UN: Italian(tag, false); break;
        case FIXUP_IT_IL: Italian(tag, true); break;
        case FIXUP_ES_UN: Spanish(tag, false); break;
        case FIXUP_ES_EL: Spanish(tag, true); break;
        default:
            if (row->fixup >= FIXUP_DE_EIN && row->fixup <= FIXUP_DE_DES)
                German(tag, row->fixup);
            else if (row->fixup >= FIXUP_KO_IGA && row->fixup <= FIXUP_KO_EURO)
                Korean(tag, row->fixup);
            break;  // markers, the boundary and "[null]" write nothing
        }
    }
};

// Classifies one unit and updates the state carried between calls, so units must be passed in text
// order. Escapes are tested before tags and tags before markup, which lets a tag work inside
// markup but keeps "<" inside a tag from opening any.
uint32_t SpanType(char16_t unit, unsigned* escape, bool* inTag, bool* inMarkup) {
    // Token units leave the state untouched, so an escape at the end of one segment still applies
    // to the first unit of the next.
    if (unit == TERM_INTERMEDIATE || unit == CONCAT_LITERAL)
        return SPAN_TYPE_OTHER;
    if (*escape)
        --*escape;
    if (unit == u'\\') {
        // The count of 2 covers the backslash and the unit after it. In \[a the bracket lowers it
        // to 1 and stays plain text, and the a lowers it to 0 and is a word. In \\[ the second
        // backslash does not start a new escape, so the bracket opens a tag.
        if (!*escape)
            *escape = 2;
        return SPAN_TYPE_OTHER;
    }
    if (*escape)
        return SPAN_TYPE_OTHER;
    if (*inTag) {
        if (unit == u']')
            *inTag = false;
        return SPAN_TYPE_FIXUP;
    }
    if (unit == u'[') {
        *inTag = true;
        return SPAN_TYPE_FIXUP;
    }
    if (*inMarkup) {
        if (unit == u'>')
            *inMarkup = false;
        return SPAN_TYPE_MARKUP;
    }
    if (unit == u'<') {
        *inMarkup = true;
        return SPAN_TYPE_MARKUP;
    }
    return IsWordUnit(unit) ? SPAN_TYPE_WORD : SPAN_TYPE_OTHER;
}

// Produces spans that cover the text without gaps, with both first and last inclusive.
// TextFixupRun relies on this to output each unit in its place.
void CutSpans(const TextWord* in, TArray<TextSpan>* spans) {
    unsigned escape = 0;
    bool inTag = false;
    bool inMarkup = false;
    for (uint32_t at = 0; in[at]; ++at) {
        const uint32_t type = SpanType(in[at], &escape, &inTag, &inMarkup);
        // An opening bracket starts a new span even after one of the same type; otherwise two
        // adjacent tags would merge into one and be looked up as a single name.
        if (spans->Count() && spans->Last().spanType == type && in[at] != u'[') {
            spans->Last().last = at;
            continue;
        }
        spans->Add(TextSpan{at, at, type, nullptr});
    }
}

// The hash of a tag's name: the units between its brackets, or for a tag
// with quoted text those up to and including its first quote.
uint32_t TagHash(const TextWord* in, const TextSpan& span) {
    const uint32_t nameStart = span.first + 1;
    // A tag that the text leaves unclosed has no bracket to exclude, so its name runs through the
    // last unit.
    uint32_t nameEnd = in[span.last] == u']' ? span.last : span.last + 1;
    // For [x"feet"] the hashed name is x", so one row serves whatever text is quoted. The search
    // for the first quote ends at the latest on the quote tested here.
    if (in[span.last] == u']' && span.last - span.first + 1 > 3 && in[span.last - 1] == u'"') {
        uint32_t at = nameStart;
        while (in[at] != u'"')
            ++at;
        nameEnd = at + 1;
    }
    return StrHashI(in + nameStart, nameEnd - nameStart);
}

void LogUnknownTag(const TextWord* in, const TextSpan& span, uint32_t hash, uint32_t language, uint32_t position) {
    char16_t tag[kTagLogUnits + 1];
    unsigned count = 0;
    for (uint32_t at = span.first; at <= span.last && count < kTagLogUnits; ++at)
        tag[count++] = in[at];
    tag[count] = 0;
    LogWrite(LOG_ERROR, "Invalid text fixup %S hash %u language %u position %u", tag, hash, language, position);
    TArray<char16_t> text;
    for (const TextWord* at = in; *at; ++at) {
        // Token units are not characters and are left out, as they are in the finished text.
        if (*at != TERM_INTERMEDIATE && *at != CONCAT_LITERAL)
            text.Add(*at);
    }
    text.Add(0);
    LogWrite(LOG_ERROR, u"in text string \"%s\"", text.Ptr());
}

// Looks up a row for each tag by name, language and what stands before it. A tag does not change
// the position, so in a word followed by two tags both count as following a word.
void FindRows(const TextWord* in, TArray<TextSpan>* spans, uint32_t language) {
    uint32_t position = FIXUP_POS_STANDALONE;
    for (TextSpan& span : *spans) {
        if (span.spanType == SPAN_TYPE_FIXUP) {
            const uint32_t hash = TagHash(in, span);
            span.fixupData = TextFixupFind(hash, language, position);
            // A tag unknown in the current language may still be one that the English rows define.
            if (!span.fixupData && language != TEXT_LANG_ENGLISH)
                span.fixupData = TextFixupFind(hash, TEXT_LANG_ENGLISH, position);
            if (!span.fixupData) {
                LogUnknownTag(in, span, hash, language, position);
                // As plain text the tag is shown as it was written, brackets included, and later
                // scans no longer treat it as a tag.
                span.spanType = SPAN_TYPE_OTHER;
            }
            continue;
        }
        position = span.spanType == SPAN_TYPE_WORD ? FIXUP_POS_AFTER_WORD : FIXUP_POS_STANDALONE;
    }
}

}  // namespace

// Appends the finished text to out and ends it with a zero. The span array belongs to the context
// and is shared between runs, so a run must find it empty and must not start while another is
// using it.
void TextFixupRun(const TextWord* input, uint32_t language, uint32_t playerSex, TArray<TextWord>* out) {
    TArray<TextSpan>& spans = TextGetContext()->m_spanArray;
    ASSERTMSG(!spans.Count(), "!m_spanArray.Count()");
    CutSpans(input, &spans);
    // Rows must be known for the whole text before the first tag acts, because articles look ahead
    // at markers.
    FindRows(input, &spans, language);

    Fixer fixer{input, spans, language, playerSex, out};
    // Declared outside the loops because an escape can cross spans: in \[ the bracket starts a
    // span of its own.
    bool escaped = false;
    for (unsigned i = 0; i < spans.Count(); ++i) {
        const TextSpan& span = spans[i];
        if (span.spanType == SPAN_TYPE_FIXUP) {
            fixer.Act(i);
            continue;
        }
        for (uint32_t at = span.first; at <= span.last; ++at) {
            const TextWord unit = input[at];
            if (unit == TERM_INTERMEDIATE || unit == CONCAT_LITERAL || at == fixer.dropUnit)
                continue;
            ASSERTMSG(unit >= STRING_CHAR_FIRST, "ch >= STRING_CHAR_FIRST");
            if (unit == u'\\' && !escaped) {
                escaped = true;
                continue;
            }
            escaped = false;
            out->Add(unit);
        }
    }
    out->Add(0);
    // Leaves the shared array empty, as the assert at the start of the next run requires.
    spans.ShrinkCount(0);
}
