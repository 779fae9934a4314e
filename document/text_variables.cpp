#include "document/text_variables.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/a_file.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"

namespace {

bool isBlank(unsigned char c) {
    return c == ' ' || c == 0x01 || c == '\r' || c == '\n';
}

// The whole file, or false when it cannot be opened.
bool readWholeFile(const APath& path, std::string& text) {
    AFile file(path);
    if (file.openRead() != 0) return false;
    char chunk[1 << 16];
    for (int n; (n = file.read(chunk, int(sizeof chunk))) > 0;)
        text.append(chunk, size_t(n));
    file.close();
    return true;
}

// Lines refused for their length: how many, and the number of the first.
struct LongLines {
    int count = 0;
    int first = 0;

    void add(int lineNumber) {
        if (count++ == 0) first = lineNumber;
    }
    void tell(const APath& path) const {
        if (count == 0) return;
        char message[4400];
        std::snprintf(message, sizeof message,
                      "\rThe text-variable file '%s' has %d line(s) longer than %d characters, "
                      "first line %d.\r\rThey were not read as batches.",
                      path.c_str(), count, kMaxTextVariableLine, first);
        showMessage(message);
    }
};

}  // namespace

bool splitTextVariableLine(const char* line, int length, std::vector<AString>& fields) {
    int i = 0;
    while (i < length && isBlank(static_cast<unsigned char>(line[i])))
        ++i;
    if (i < length && line[i] == '#') return false;
    // Outside a field blanks are passed over; the first other byte starts the field.
    int start = -1;
    for (; i <= length; ++i) {
        if (i == length || line[i] == '\t') {
            fields.push_back(start < 0 ? AString() : AString(line + start, i - start));
            start = -1;
        } else if (start < 0 && !isBlank(static_cast<unsigned char>(line[i]))) {
            start = i;
        }
    }
    return true;
}

AString joinTextVariableBatch(const std::vector<AString>& batch) {
    AString joined;
    for (size_t i = 0; i < batch.size(); ++i) {
        if (i > 0) joined += '\t';
        joined.append(batch[i].c_str(), batch[i].length());
    }
    return joined;
}

// ------------------------------------------------------------------------------ the manager

int OrvikSceneManager::readTextVariableFile() {
    textVariableBatches.clear();
    if (textVariableFile.isEmpty()) return 0;
    std::string text;
    if (!readWholeFile(textVariableFile, text)) return -1;

    // Lines end at CR, LF or CR LF; empty lines give nothing.
    LongLines longLines;
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        ++lineNumber;
        const size_t length = end - at;
        if (length > size_t(kMaxTextVariableLine)) {
            longLines.add(lineNumber);
        } else if (length > 0) {
            std::vector<AString> fields;
            if (splitTextVariableLine(text.data() + at, int(length), fields))
                textVariableBatches.push_back(std::move(fields));
        }
        at = end;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    longLines.tell(textVariableFile);
    return 0;
}

const std::vector<AString>& OrvikSceneManager::getTextVariableBatch(int index) const {
    static const std::vector<AString> kNoFields;
    const int count = int(textVariableBatches.size());
    if (count == 0) return kNoFields;
    if (index < 0) index = std::max(0, std::min(count - 1, textVariableBatchNumber - 1));
    if (index >= count) index = count - 1;
    return textVariableBatches[size_t(index)];
}
