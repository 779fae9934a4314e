// Artwork saved in PDF form: the PostScript text kept in a page's private data streams, plain and
// zlib-compressed, one or several, read through the real AIParser into the same profiles as the
// same text in PostScript form; and damaged containers, which fail with a named error or read
// what they hold, never crash, hang or unpack without bound.

#include "io/ai_pdf_container.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/scene_member.h"
#include "core/scene_x.h"
#include "io/ai_parser.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_i.h"

namespace ai_pdf_container_test {

using Error = AIPDFContainer::Error;

// An artwork text with layers, groups, compound paths, colours and every path operator, repeated
// with a long comment line each time until it is twice the reader's window, so that reading
// crosses refills and stream joins.
std::string artworkText() {
    std::string text =
        "%!PS-Adobe-3.0\n%%Creator: written by hand\n%%BeginSetup\n%%EndSetup\n"
        "%AI5_BeginLayer\n1 Lb\n(Outlines) Ln\n";
    const std::string comment = "%%Note:" + std::string(240, '.') + "\n";
    for (int i = 0; text.size() < 2 * AIPDFContainer::kWindowSize; ++i) {
        const std::string x = std::to_string(i * 10);
        text += "u\n0 0 1 0 k\n" + x + " 0 m\n" + x + " 9 L\n9 9 L\nb\nU\n";
        text += "*u\n1 0 0 Xa\n" + x + " 1 m\n2 2 3 3 4 " + x + " c\n5 5 6 6 y\nf\n*U\n";
        text += "0.5 G\n" + x + " 0 m\n1 1 2 0 v\nS\n" + comment;
    }
    return text + "%AI5_EndLayer--\n%%PageTrailer\n%%EOF\n";
}

std::string deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

// How a private data stream is stored.
enum class Storage { plain, deflatedDirect, deflatedIndirect, deflatedFilterFirst };

struct StreamPart {
    std::string text;
    Storage storage = Storage::deflatedDirect;
};

// A PDF as the artwork writer lays it out: catalogue, page tree, page, Illustrator object,
// private dictionary, then the streams; cross-reference table and trailer at the end. The
// bodies can be changed before build() to make damaged files.
struct ContainerFile {
    std::vector<std::string> bodies;  // object n is bodies[n - 1]
    std::string kidsKey = "/Kids [";
    int xrefShift = 0;  // added to the offset after "startxref"
    std::string tail;   // bytes after "%%EOF"
    std::string gap;    // bytes after each object, to keep its neighbours out of its searches

    int add(const std::string& body) {
        bodies.push_back(body);
        return int(bodies.size());
    }

    explicit ContainerFile(const std::vector<StreamPart>& parts, int keyRepeats = 1) {
        add("<< /Type /Catalog /Pages 2 0 R >>");
        add("");  // page tree, once the key form is known
        add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
            "/AppData << /Illustrator 4 0 R >> >>");
        add("<< /LastModified (D:20200101) /Private 5 0 R >>");
        add("");  // private dictionary, once the streams have numbers
        std::string keys;
        int key = 1;
        for (int repeat = 0; repeat < keyRepeats; ++repeat) {
            for (size_t i = 0; i < parts.size(); ++i)
                keys += "/AIPrivateData" + std::to_string(key++) + " " +
                        std::to_string(6 + int(i)) + " 0 R ";
        }
        std::vector<int> lengthObjects;
        for (size_t i = 0; i < parts.size(); ++i) add("");
        for (size_t i = 0; i < parts.size(); ++i) {
            const StreamPart& part = parts[i];
            const std::string data =
                part.storage == Storage::plain ? part.text : deflated(part.text);
            const std::string length = std::to_string(data.size());
            std::string dictionary;
            switch (part.storage) {
                case Storage::plain: dictionary = "<< /Length " + length + " >>"; break;
                case Storage::deflatedDirect:
                    dictionary = "<< /Length " + length + " /Filter /FlateDecode >>";
                    break;
                case Storage::deflatedIndirect: {
                    const int lengthObject = add(length);
                    dictionary = "<< /Length " + std::to_string(lengthObject) +
                                 " 0 R /Filter /FlateDecode >>";
                    break;
                }
                case Storage::deflatedFilterFirst:
                    dictionary = "<< /Filter /FlateDecode /Length " + length + " >>";
                    break;
            }
            bodies[5 + i] = dictionary + "\nstream\r\n" + data + "\nendstream";
        }
        bodies[4] = "<< /NumBlock " + std::to_string(parts.size()) + " " + keys + ">>";
    }

    std::string build() const {
        std::string file = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < bodies.size(); ++i) {
            std::string body = bodies[i];
            if (i == 1 && body.empty())
                body = "<< /Type /Pages " + kidsKey + "3 0 R] /Count 1 >>";
            offsets.push_back(file.size());
            file += std::to_string(i + 1) + " 0 obj\n" + body + "\nendobj\n" + gap;
        }
        const size_t xref = file.size();
        file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            file += entry;
        }
        file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) +
                " /Root 1 0 R >>\nstartxref\n" + std::to_string(long(xref) + xrefShift) +
                "\n%%EOF\n" + tail;
        return file;
    }
};

// The text cut into parts at the given offsets. A cut before a line end moves past it: the
// writer's stream data never begins with one, and the reader passes over every line end after
// "stream".
std::vector<StreamPart> split(const std::string& text, const std::vector<size_t>& cuts,
                              const std::vector<Storage>& storage) {
    std::vector<StreamPart> parts;
    size_t from = 0;
    for (size_t i = 0; i <= cuts.size(); ++i) {
        size_t to = i < cuts.size() ? cuts[i] : text.size();
        while (to < text.size() && (text[to] == '\n' || text[to] == '\r')) ++to;
        parts.push_back({text.substr(from, to - from), storage[i]});
        from = to;
    }
    return parts;
}

// What an import gave: per record its name, colours and outline, one line each.
std::string describeImport(const AIParser& parser) {
    std::string out;
    char number[192];
    for (const auto& record : parser.getPaths()) {
        out += record->name;
        std::snprintf(number, sizeof number, " fill %d %g %g %g stroke %d %g %g %g:",
                      record->fillUnchanged, record->fillColor.red, record->fillColor.green,
                      record->fillColor.blue, record->strokeUnchanged, record->strokeColor.red,
                      record->strokeColor.green, record->strokeColor.blue);
        out += number;
        for (const CompositeCurve2& composite : record->profile->getOutline()->composites()) {
            out += " [";
            for (const Curve2& curve : composite.curves()) {
                out += curve.isBezier() ? " B" : " L";
                for (int i = 0; i < curve.getPointCount(); ++i) {
                    std::snprintf(number, sizeof number, " %g,%g", curve.getPoint(i)[0],
                                  curve.getPoint(i)[1]);
                    out += number;
                }
            }
            out += composite.isClosed() ? " closed ]" : " ]";
        }
        out += "\n";
    }
    return out;
}

class AIPDFContainerTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tolbrent-pdf-artwork-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string writeFile(const std::string& bytes, const std::string& name) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    // Imports the bytes into a fresh scene; the parser and scene stay for inspection.
    bool import(const std::string& bytes, bool layerMode = false) {
        parser_.reset();
        scene_ = std::make_unique<SceneX>();
        parser_ = std::make_unique<AIParser>(scene_.get());
        const std::string path = writeFile(bytes, "art.ai");
        parser_->setPath(path.c_str());
        return parser_->importFile(layerMode, nullptr, false, false);
    }

    std::string importedAsPostScript(const std::string& text, bool layerMode = false) {
        EXPECT_TRUE(import(text, layerMode));
        return describeImport(*parser_);
    }

    Error containerError() const {
        return parser_->pdfContainer() ? parser_->pdfContainer()->error() : Error::none;
    }

    std::string folder_;
    std::unique_ptr<SceneX> scene_;
    std::unique_ptr<AIParser> parser_;
};

// ------------------------------------------------------------------------ reading

TEST_F(AIPDFContainerTest, ReadsToTheSameProfilesAsThePostScriptForm) {
    const std::string text = artworkText();
    const std::string expected = importedAsPostScript(text);
    ASSERT_GT(parser_->getPaths().size(), 100u);
    const size_t third = text.size() / 3;
    struct Case {
        const char* what;
        std::vector<StreamPart> parts;
        std::function<void(ContainerFile&)> change;
    };
    const Case cases[] = {
        {"one plain stream", {{text, Storage::plain}}, {}},
        {"one compressed stream, direct length", {{text, Storage::deflatedDirect}}, {}},
        {"one compressed stream, length in its own object", {{text, Storage::deflatedIndirect}},
         {}},
        {"compressed, \"/Filter\" written before a direct length",
         {{text, Storage::deflatedFilterFirst}}, {}},
        // Cut inside lines and inside "%%EndSetup": streams join without separators.
        {"three streams of every storage, cut mid-line",
         split(text, {text.find("%%EndSetup") + 4, third + 7},
               {Storage::plain, Storage::deflatedIndirect, Storage::deflatedDirect}),
         {}},
        {"many small streams across window ends",
         split(text, {5000, 10000, 20470, 20490, 30000, 30001, 35000},
               {Storage::deflatedDirect, Storage::plain, Storage::deflatedIndirect,
                Storage::plain, Storage::deflatedDirect, Storage::plain, Storage::plain,
                Storage::deflatedFilterFirst}),
         {}},
        {"an empty stream between two", split(text, {third, third},
                                              {Storage::plain, Storage::deflatedDirect,
                                               Storage::plain}),
         {}},
        {"page tree written \"Kids[\"", {{text, Storage::deflatedDirect}},
         [](ContainerFile& f) { f.kidsKey = "/Kids["; }},
        {"table offset 64 bytes past the real \"xref\"", {{text, Storage::deflatedDirect}},
         [](ContainerFile& f) { f.xrefShift = 64; }},
        {"table offset 3 bytes past it", {{text, Storage::plain}},
         [](ContainerFile& f) { f.xrefShift = 3; }},
        {"other objects between the page and its private data", {{text, Storage::plain}},
         [](ContainerFile& f) {
             f.bodies[3] = "<< /ContainerVersion 11 /CreatorVersion 24 " + std::string(400, ' ') +
                           "/Private 5 0 R >>";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContainerFile file(c.parts);
        if (c.change) c.change(file);
        ASSERT_TRUE(import(file.build())) << AIPDFContainer::errorName(containerError());
        ASSERT_NE(parser_->pdfContainer(), nullptr);
        EXPECT_EQ(containerError(), Error::none);
        EXPECT_EQ(parser_->pdfContainer()->streams().size(), c.parts.size());
        EXPECT_EQ(parser_->pdfContainer()->deliveredBytes(), int64_t(text.size()));
        EXPECT_EQ(describeImport(*parser_), expected);
    }
}

// The streams are taken in the order their keys stand, with the stored form and place each
// object gives; layer mode reads the joined text as it reads the PostScript form.
TEST_F(AIPDFContainerTest, StreamTableFollowsTheKeysAndLayerModeReadsTheSame) {
    const std::string text = artworkText();
    const std::string expected = importedAsPostScript(text, true);
    ASSERT_EQ(parser_->getPaths().size(), 1u);
    const size_t half = text.size() / 2;
    ContainerFile file(split(text, {half, half + 100},
                             {Storage::deflatedIndirect, Storage::plain, Storage::deflatedDirect}));
    // The dictionary lists its keys in another order than their numbers and objects.
    file.bodies[4] = "<< /NumBlock 3 /AIPrivateData1 6 0 R /AIMetaData 9 0 R\n"
                     "/AIPrivateData3 7 0 R/AIPrivateData2 8 0 R >>";
    file.add("<< /Length 0 >>\nstream\n\nendstream");  // object 10, unused
    const std::string bytes = file.build();
    ASSERT_TRUE(import(bytes, true));
    EXPECT_EQ(describeImport(*parser_), expected);

    const auto& streams = parser_->pdfContainer()->streams();
    ASSERT_EQ(streams.size(), 3u);
    const int objects[] = {6, 7, 8};
    const bool compressed[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(streams[i].object, objects[i]) << i;
        EXPECT_EQ(streams[i].generation, 0) << i;
        EXPECT_EQ(streams[i].compressed, compressed[i]) << i;
        // The data starts on the line after "stream" and runs up to "endstream".
        EXPECT_EQ(bytes.substr(size_t(streams[i].dataOffset) - 2, 2), "\r\n") << i;
        EXPECT_EQ(bytes.substr(size_t(streams[i].dataOffset + streams[i].length), 10),
                  "\nendstream")
            << i;
    }
    EXPECT_EQ(streams[1].length, 100);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t from = 0, end; from < text.size(); from = end + 1) {
        end = text.find('\n', from);
        out.push_back(text.substr(from, end - from));
    }
    return out;
}

// A zlib stream damaged or cut short ends the text there: the lines before stay read and the
// import succeeds with the profiles they made.
TEST_F(AIPDFContainerTest, DamagedCompressedDataKeepsTheLinesBeforeIt) {
    const std::string text = artworkText();
    const std::vector<std::string> whole = lines(importedAsPostScript(text));
    const std::string data = deflated(text);
    auto withData = [](const std::string& stored) {
        ContainerFile file({{"", Storage::plain}});
        file.bodies[5] = "<< /Length " + std::to_string(stored.size()) +
                         " /Filter /FlateDecode >>\nstream\n" + stored + "\nendstream";
        return file.build();
    };
    // Cut inside the checksum, every byte of text has been delivered.
    for (size_t cut : {data.size() / 4, data.size() / 2, data.size() - 2}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(import(withData(data.substr(0, cut))));
        EXPECT_EQ(containerError(), Error::none);
        const int64_t delivered = parser_->pdfContainer()->deliveredBytes();
        const std::vector<std::string> read = lines(describeImport(*parser_));
        ASSERT_FALSE(read.empty());
        if (cut == data.size() - 2) {
            EXPECT_EQ(delivered, int64_t(text.size()));
            EXPECT_EQ(read, whole);
            continue;
        }
        EXPECT_LT(delivered, int64_t(text.size()));
        ASSERT_LT(read.size(), whole.size());
        // Every profile but the last, which the cut may have ended early, is the whole file's.
        for (size_t i = 0; i + 1 < read.size(); ++i) EXPECT_EQ(read[i], whole[i]) << i;
    }
    // Bytes flipped inside the data: whatever reads, no more than the file holds.
    std::string flipped = data;
    for (size_t i = data.size() / 3; i < data.size() / 3 + 16; ++i) flipped[i] ^= 0x5a;
    if (import(withData(flipped))) {
        EXPECT_LE(parser_->getPaths().size(), whole.size());
    }
}

// ------------------------------------------------------------------------ damaged containers

// Each damage fails the import with its named error and leaves the scene empty.
TEST_F(AIPDFContainerTest, DamagedContainersFailWithTheirError) {
    const std::string text = artworkText();
    auto replace = [](std::string& in, const std::string& from, const std::string& to) {
        const size_t at = in.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        in.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::function<void(ContainerFile&)> change;  // on the objects
        std::function<void(std::string&)> damage;    // on the built bytes
        Error error;
        Storage storage = Storage::plain;
    };
    const Case cases[] = {
        {"\"startxref\" more than 32 bytes before the end",
         [](ContainerFile& f) { f.tail = std::string(20, '\n'); }, {}, Error::noStartXref},
        {"table offset beyond the file", [](ContainerFile& f) { f.xrefShift = 1 << 30; }, {},
         Error::noStartXref},
        {"table offset not a number", {},
         [&](std::string& b) { replace(b, "startxref\n", "startxref\nx"); }, Error::noStartXref},
        {"table offset 65 bytes past \"xref\"", [](ContainerFile& f) { f.xrefShift = 65; }, {},
         Error::noXrefTable},
        {"table offset inside an object", [](ContainerFile& f) { f.xrefShift = -900; }, {},
         Error::noXrefTable},
        {"entry count far beyond the file", {},
         [&](std::string& b) { replace(b, "xref\n0 ", "xref\n0 99999"); }, Error::badXrefTable},
        {"entry count negative", {},
         [&](std::string& b) { replace(b, "xref\n0 ", "xref\n0 -"); }, Error::badXrefTable},
        {"entry that is no number", {},
         [&](std::string& b) { replace(b, "0000000000 65535 f", "zzzzzzzzzz 65535 f"); },
         Error::badXrefTable},
        {"more entries than the table lists", {},
         [&](std::string& b) { replace(b, "xref\n0 ", "xref\n0 4"); }, Error::badXrefTable},
        {"object offset beyond the file", {},
         [&](std::string& b) { replace(b, "65535 f \n000", "65535 f \n001"); },
         Error::brokenReference},
        {"trailer without its catalogue", {},
         [&](std::string& b) { replace(b, "/Root 1 0 R", "/Rot 1 0 R"); },
         Error::brokenReference},
        {"catalogue names an object the table lacks",
         [](ContainerFile& f) { f.bodies[0] = "<< /Type /Catalog /Pages 77 0 R >>"; }, {},
         Error::brokenReference},
        {"page tree whose kid is the catalogue (a loop)",
         [](ContainerFile& f) { f.bodies[1] = "<< /Type /Pages /Kids [1 0 R] /Count 1 >>"; }, {},
         Error::brokenReference},
        {"page tree whose kid is itself (a loop)",
         [](ContainerFile& f) { f.bodies[1] = "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"; }, {},
         Error::brokenReference},
        {"page without Illustrator data",
         [](ContainerFile& f) { f.bodies[2] = "<< /Type /Page /Parent 2 0 R >>"; }, {},
         Error::brokenReference},
        {"no private data keys",
         [](ContainerFile& f) { f.bodies[4] = "<< /NumBlock 1 /AIMetaData 6 0 R >>"; }, {},
         Error::noPrivateData},
        {"the first key is not numbered 1",
         [](ContainerFile& f) { f.bodies[4] = "<< /AIPrivateData2 6 0 R >>"; }, {},
         Error::noPrivateData},
        {"a key without its object",
         [](ContainerFile& f) { f.bodies[4] = "<< /AIPrivateData1 6 0 R /AIPrivateData2 >>"; },
         {}, Error::noPrivateData},
        {"a key naming the dictionary itself (a loop)",
         [](ContainerFile& f) { f.bodies[4] = "<< /AIPrivateData1 5 0 R >>"; }, {},
         Error::badStreamObject},
        {"a key naming an object the table lacks",
         [](ContainerFile& f) { f.bodies[4] = "<< /AIPrivateData1 66 0 R >>"; }, {},
         Error::badStreamObject},
        {"a stream without \"stream\"", {},
         [&](std::string& b) { replace(b, "\nstream\r\n", "\nstrEam\r\n"); },
         Error::badStreamObject},
        {"a length object that holds no number",
         [](ContainerFile& f) { f.bodies.back() = "null"; }, {}, Error::badStreamObject,
         Storage::deflatedIndirect},
        {"a stream longer than the file",
         [&](ContainerFile& f) {
             f.bodies[5] = "<< /Length 999999 >>\nstream\r\n" + text + "\nendstream";
         },
         {}, Error::streamOutsideFile},
        {"a length object past the file's end",
         [](ContainerFile& f) { f.bodies.back() = "2000000000"; }, {}, Error::streamOutsideFile,
         Storage::deflatedIndirect},
        {"a length too large for the file's numbers",
         [](ContainerFile& f) { f.bodies.back() = "99999999999"; }, {}, Error::badStreamObject,
         Storage::deflatedIndirect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContainerFile file({{text, c.storage}});
        // Objects far apart: a search from one object must not reach into the next.
        file.gap = "%" + std::string(3000, '-') + "\n";
        if (c.change) c.change(file);
        std::string bytes = file.build();
        if (c.damage) c.damage(bytes);
        EXPECT_FALSE(import(bytes));
        EXPECT_EQ(parser_->getErrorCode(), AIParser::kNotArtwork);
        EXPECT_EQ(containerError(), c.error) << AIPDFContainer::errorName(containerError());
        EXPECT_TRUE(parser_->getPaths().empty());
        EXPECT_EQ(getProfileCount(*scene_), 0);
    }
}

// Text that unpacks beyond the limit, from one stream or from one small stream named by many
// keys, fails the import and keeps nothing of what was read before the limit; the limit trips
// long before gigabytes are unpacked.
TEST_F(AIPDFContainerTest, UnpackingStopsAtTheLimit) {
    const std::string head = "%!PS-Adobe-3.0\n%%EndSetup\n0 0 m\n9 0 L\n9 9 L\nF\n";
    const int64_t floor = AIPDFContainer::kInflateFloor;
    struct Case {
        const char* what;
        std::string stream;
        int keyRepeats;
    };
    const Case cases[] = {
        {"one stream of zeros past the limit", head + std::string(size_t(floor) + (1 << 20), '\0'),
         1},
        {"a 1 MiB stream named by five hundred keys", head + std::string(1 << 20, '\0'), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContainerFile file({{c.stream, Storage::deflatedDirect}}, c.keyRepeats);
        const std::string bytes = file.build();
        ASSERT_LT(int64_t(bytes.size()) * AIPDFContainer::kInflateRatio, floor);
        EXPECT_FALSE(import(bytes));
        EXPECT_EQ(parser_->getErrorCode(), AIParser::kNotArtwork);
        EXPECT_EQ(containerError(), Error::inflateLimit);
        EXPECT_EQ(parser_->pdfContainer()->streams().size(), size_t(c.keyRepeats));
        EXPECT_LE(parser_->pdfContainer()->deliveredBytes(), floor);
        EXPECT_GT(parser_->pdfContainer()->deliveredBytes(), floor - (64 << 10));
        EXPECT_TRUE(parser_->getPaths().empty());
        EXPECT_EQ(getProfileCount(*scene_), 0);
    }
    EXPECT_EQ(AIPDFContainer::inflateLimit(1 << 30), (int64_t(1) << 30) * 128);
}

// A file cut at many places, and one with bytes overwritten at random, gives a clear result every
// time: the cut file fails (its trailer is gone), the overwritten one reads or fails by name.
TEST_F(AIPDFContainerTest, CutAndScrambledFilesNeverCrash) {
    const std::string text = artworkText().substr(0, 4000) + "%%PageTrailer\n";
    const std::string whole = ContainerFile(split(text, {1000, 2500},
                                                  {Storage::plain, Storage::deflatedIndirect,
                                                   Storage::deflatedDirect}))
                                  .build();
    ASSERT_TRUE(import(whole));
    const size_t records = parser_->getPaths().size();
    for (size_t n = 0; n < whole.size(); n += 61) {
        ASSERT_FALSE(import(whole.substr(0, n))) << n;
        ASSERT_EQ(getProfileCount(*scene_), 0) << n;
    }
    std::mt19937 random(47);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = whole;
        for (int k = 0; k < 4; ++k)
            bytes[7 + random() % (bytes.size() - 7)] = static_cast<char>(random() % 256);
        const bool ok = import(bytes);
        ASSERT_EQ(ok, parser_->getErrorCode() == AIParser::kOK) << round;
        if (!ok) {
            ASSERT_EQ(getProfileCount(*scene_), 0) << round;
        }
        ASSERT_LE(parser_->getPaths().size(), records + 4) << round;
    }
}

}  // namespace ai_pdf_container_test
