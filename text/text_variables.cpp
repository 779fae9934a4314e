// TextBlock: text variables. An editor text holds "<<n>>" or "<<n:description>>"; rebuilding the
// object block from it puts the n-th field of a row of a text-variable file in its place.

#include <climits>
#include <cstdlib>

#include "text/text_block.h"

namespace {

// The field number a variable's name gives: the name read as a decimal number (its first 255
// bytes, as atoi reads them) once its leading whitespace is passed; -1 when it does not begin
// with a digit. A number too large for an int is held to the int range rather than wrapping
// around.
int variableNumber(const AString& name) {
    int i = 0;
    while (i < name.length() && TextChar::isWhitespace(static_cast<unsigned char>(name[i])))
        ++i;
    if (i >= name.length() || name[i] < '0' || name[i] > '9') return -1;
    char digits[256];
    int n = 0;
    for (; i < name.length() && n < int(sizeof digits) - 1; ++i)
        digits[n++] = name[i];
    digits[n] = '\0';
    const long value = std::strtol(digits, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

bool TextBlock::markVariables() {
    bool found = false;
    bool open = false;
    const int n = chars.count();
    for (TextChar* character : chars)
        character->InVariable = 0;
    for (int i = 0; i < n; ++i) {
        const int code = chars[i]->Char;
        const bool pairFollows = i + 1 < n && chars[i + 1]->Char == code;
        if (!open) {
            if (code == '<' && pairFollows) {
                open = true;
                found = true;
                chars[i]->InVariable = chars[i + 1]->InVariable = 1;
                ++i;
            }
            continue;
        }
        chars[i]->InVariable = 1;
        if (code == '>' && pairFollows) {
            chars[i + 1]->InVariable = 1;
            open = false;
            ++i;
        }
    }
    return found;
}

bool TextBlock::substituteVariables(const AStringArray& values, AString& errorText) {
    TextBlock* editor = findEditorBlock();
    if (!editor) return false;

    // This block takes the editor's settings, runs, lines and fonts; its characters are rebuilt.
    const AString official = getOfficialName(false);
    editor->Origin = Origin;
    copyContents(*editor);
    editor->OfficialName = official;
    OfficialName = official;
    chars.deleteAll();

    HasVariables = 0;
    PlaceholderAdded = 0;
    // The run the next inserted characters ask for: a default one until a character names one.
    const TextAttr defaultRun;
    const TextAttr* current = &defaultRun;
    auto insertCode = [&](int code) { return insertChar(chars.count(), code, *current, false); };
    auto insertBytes = [&](const AString& text) {
        for (int k = 0; k < text.length(); ++k)
            insertCode(static_cast<unsigned char>(text[k]));
    };
    auto takeRun = [&](const TextChar& from) {
        if (const TextAttr* run = getAttr(from.AttrIndex)) current = run;
    };

    PtrArray<TextChar*>& source = editor->chars;
    const int n = source.count();
    const bool withValues = values.count() > 0;
    bool open = false;
    bool inDescription = false;
    AString raw, name;
    for (int i = 0; i < n; ++i) {
        TextChar& from = *source[i];
        const int code = from.Char;
        const bool pairFollows = i + 1 < n && source[i + 1]->Char == code;

        if (!withValues) {
            takeRun(from);
            TextChar* made = insertCode(code);
            // A copy of the editor's character but for its run, which is one of this block's.
            const int32_t run = made->AttrIndex;
            made->copyFrom(from);
            made->AttrIndex = run;
            from.OrigIndex = chars.count() - 1;
            continue;
        }

        if (code == '<' && pairFollows) {
            // A variable opened inside another: the first one was text after all.
            if (open) insertBytes(raw);
            HasVariables = 1;
            open = true;
            inDescription = false;
            raw = "<<";
            name = AString();
            takeRun(from);
            from.OrigIndex = TextChar::kVariableOrigIndex;
            source[i + 1]->OrigIndex = TextChar::kVariableOrigIndex;
            ++i;
            continue;
        }

        if (!open) {
            takeRun(from);
            TextChar* made = insertCode(code);
            made->CharPosX = from.CharPosX;
            made->CharPosY = from.CharPosY;
            made->ProfileOffset = from.ProfileOffset;
            made->ProfileScale = from.ProfileScale;
            made->OrigIndex = -1;
            from.OrigIndex = chars.count() - 1;
            continue;
        }

        const char byte = static_cast<char>(code & 0xFF);
        if (code == '>' && pairFollows) {
            open = false;
            const int field = variableNumber(name);
            if (field >= 0) {
                if (field >= 1 && field <= values.count()) insertBytes(values[field - 1]);
            } else {
                raw += ">>";
                insertBytes(raw);
            }
            from.OrigIndex = TextChar::kVariableOrigIndex;
            source[i + 1]->OrigIndex = TextChar::kVariableOrigIndex;
            ++i;
            continue;
        }
        raw += byte;
        if (!inDescription) {
            if (code == ':') {
                inDescription = true;
            } else {
                name += byte;
            }
        }
        from.OrigIndex = TextChar::kVariableOrigIndex;
    }

    bool result = true;
    if (open) {
        errorText = raw;
        result = false;
    }
    if (chars.isEmpty() && HasVariables) {
        insertCode(TextChar::kSpace);
        PlaceholderAdded = 1;
    }
    return result;
}
