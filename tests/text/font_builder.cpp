#include "font_builder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace fonttest {

void put16(Bytes& out, int value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void put32(Bytes& out, uint32_t value) {
    put16(out, int(value >> 16));
    put16(out, int(value & 0xFFFF));
}

namespace {

Bytes head(int unitsPerEm) {
    Bytes t;
    put32(t, 0x00010000);
    put32(t, 0x00010000);
    put32(t, 0);
    put32(t, 0x5F0F3CF5);
    put16(t, 0);
    put16(t, unitsPerEm);
    for (int i = 0; i < 16; ++i)
        t.push_back(0);
    for (int i = 0; i < 4; ++i)
        put16(t, 0);
    put16(t, 0);
    put16(t, 8);
    put16(t, 2);
    put16(t, 1);  // long "loca"
    put16(t, 0);
    return t;
}

Bytes hhea(int metrics) {
    Bytes t;
    put32(t, 0x00010000);
    for (int i = 0; i < 15; ++i)
        put16(t, 0);
    put16(t, metrics);
    return t;
}

Bytes maxp(int glyphs) {
    Bytes t;
    put32(t, 0x00005000);
    put16(t, glyphs);
    return t;
}

Bytes hmtx(const std::vector<int>& advances) {
    Bytes t;
    for (int advance : advances) {
        put16(t, advance);
        put16(t, 0);
    }
    return t;
}

Bytes index(const std::vector<Bytes>& items) {
    Bytes out;
    put16(out, int(items.size()));
    if (items.empty()) return out;
    out.push_back(4);
    uint32_t offset = 1;
    put32(out, offset);
    for (const Bytes& item : items)
        put32(out, offset += uint32_t(item.size()));
    for (const Bytes& item : items)
        out.insert(out.end(), item.begin(), item.end());
    return out;
}

void dictInt(Bytes& out, int value) {
    out.push_back(29);
    put32(out, uint32_t(value));
}

void dictOp(Bytes& out, int op) {
    if (op >= 1200) {
        out.push_back(12);
        out.push_back(uint8_t(op - 1200));
    } else {
        out.push_back(uint8_t(op));
    }
}

uint16_t encrypt(const Bytes& plain, uint16_t key, Bytes& out) {
    uint16_t r = key;
    for (uint8_t p : plain) {
        uint8_t c = uint8_t(p ^ (r >> 8));
        out.push_back(c);
        r = uint16_t((uint32_t(c) + r) * 52845u + 22719u);  // modulo 2^16, never signed
    }
    return r;
}

}  // namespace

Bytes buildSfnt(uint32_t version, const std::vector<Table>& tables) {
    Bytes out;
    put32(out, version);
    put16(out, int(tables.size()));
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    size_t offset = 12 + 16 * tables.size();
    for (const Table& table : tables) {
        for (char c : table.tag)
            out.push_back(uint8_t(c));
        put32(out, 0);
        put32(out, uint32_t(offset));
        put32(out, uint32_t(table.data.size()));
        offset += (table.data.size() + 3) & ~size_t(3);
    }
    for (const Table& table : tables) {
        out.insert(out.end(), table.data.begin(), table.data.end());
        while (out.size() % 4)
            out.push_back(0);
    }
    return out;
}

Bytes simpleGlyph(const std::vector<std::vector<Pt>>& contours) {
    Bytes out;
    put16(out, int(contours.size()));
    for (int i = 0; i < 4; ++i)
        put16(out, 0);
    int end = -1;
    for (const auto& contour : contours)
        put16(out, end += int(contour.size()));
    put16(out, 0);
    for (const auto& contour : contours) {
        for (const Pt& p : contour)
            out.push_back(p.on ? 1 : 0);
    }
    int last = 0;
    for (const auto& contour : contours) {
        for (const Pt& p : contour)
            put16(out, p.x - last), last = p.x;
    }
    last = 0;
    for (const auto& contour : contours) {
        for (const Pt& p : contour)
            put16(out, p.y - last), last = p.y;
    }
    return out;
}

Bytes compositeGlyph(const std::vector<Component>& components) {
    Bytes out;
    put16(out, -1);
    for (int i = 0; i < 4; ++i)
        put16(out, 0);
    for (size_t i = 0; i < components.size(); ++i) {
        const Component& c = components[i];
        put16(out, c.flags | 0x0001 | (i + 1 < components.size() ? 0x0020 : 0));
        put16(out, c.glyph);
        put16(out, c.arg1);
        put16(out, c.arg2);
        for (int v : c.scale)
            put16(out, v);
    }
    return out;
}

Bytes cmapFormat0(const std::vector<std::pair<int, int>>& map) {
    Bytes out;
    put16(out, 0);
    put16(out, 262);
    put16(out, 0);
    Bytes glyphs(256, 0);
    for (auto [code, glyph] : map)
        glyphs[code] = uint8_t(glyph);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    return out;
}

Bytes cmapFormat4(const std::vector<std::pair<int, int>>& unsortedMap) {
    auto map = unsortedMap;
    std::sort(map.begin(), map.end());
    map.push_back({0xFFFF, 0});
    const int segments = int(map.size());
    Bytes out;
    put16(out, 4);
    put16(out, 16 + 8 * segments);
    put16(out, 0);
    put16(out, 2 * segments);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    for (auto [code, glyph] : map)
        put16(out, code);
    put16(out, 0);
    for (auto [code, glyph] : map)
        put16(out, code);
    for (auto [code, glyph] : map)
        put16(out, code == 0xFFFF ? 1 : (glyph - code) & 0xFFFF);
    for (size_t i = 0; i < map.size(); ++i)
        put16(out, 0);
    return out;
}

Bytes cmapFormat6(int firstCode, const std::vector<int>& glyphs) {
    Bytes out;
    put16(out, 6);
    put16(out, 10 + 2 * int(glyphs.size()));
    put16(out, 0);
    put16(out, firstCode);
    put16(out, int(glyphs.size()));
    for (int glyph : glyphs)
        put16(out, glyph);
    return out;
}

Bytes cmapFormat12(const std::vector<std::pair<int, int>>& unsortedMap) {
    auto map = unsortedMap;
    std::sort(map.begin(), map.end());
    Bytes out;
    put16(out, 12);
    put16(out, 0);
    put32(out, 16 + 12 * uint32_t(map.size()));
    put32(out, 0);
    put32(out, uint32_t(map.size()));
    for (auto [code, glyph] : map) {
        put32(out, uint32_t(code));
        put32(out, uint32_t(code));
        put32(out, uint32_t(glyph));
    }
    return out;
}

Bytes cmapTable(const std::vector<Bytes>& subtables) {
    std::vector<LabelledSubtable> labelled;
    for (const Bytes& sub : subtables)
        labelled.push_back({3, 1, sub});
    return labelledCmapTable(labelled);
}

Bytes labelledCmapTable(const std::vector<LabelledSubtable>& subtables) {
    Bytes out;
    put16(out, 0);
    put16(out, int(subtables.size()));
    uint32_t offset = 4 + 8 * uint32_t(subtables.size());
    for (const LabelledSubtable& sub : subtables) {
        put16(out, sub.platform);
        put16(out, sub.encoding);
        put32(out, offset);
        offset += uint32_t(sub.subtable.size());
    }
    for (const LabelledSubtable& sub : subtables)
        out.insert(out.end(), sub.subtable.begin(), sub.subtable.end());
    return out;
}

std::vector<Table> trueTypeTables(const std::vector<Bytes>& glyphs, const std::vector<int>& advances,
                                  const Bytes& cmap, int unitsPerEm) {
    Bytes glyf, loca;
    for (const Bytes& glyph : glyphs) {
        put32(loca, uint32_t(glyf.size()));
        glyf.insert(glyf.end(), glyph.begin(), glyph.end());
        while (glyf.size() % 4)
            glyf.push_back(0);
    }
    put32(loca, uint32_t(glyf.size()));
    return {{"cmap", cmap},
            {"glyf", glyf},
            {"head", head(unitsPerEm)},
            {"hhea", hhea(int(advances.size()))},
            {"hmtx", hmtx(advances)},
            {"loca", loca},
            {"maxp", maxp(int(glyphs.size()))}};
}

Bytes trueTypeFont(const std::vector<Bytes>& glyphs, const std::vector<int>& advances,
                   const Bytes& cmap, int unitsPerEm) {
    return buildSfnt(0x00010000, trueTypeTables(glyphs, advances, cmap, unitsPerEm));
}

void t2Number(Bytes& out, int value) {
    if (value >= -107 && value <= 107) {
        out.push_back(uint8_t(value + 139));
    } else {
        out.push_back(28);
        put16(out, value);
    }
}

Bytes cffFont(const CffSpec& spec, const std::vector<int>& advances, const Bytes& cmap) {
    // Layout: header, names, top DICT, strings, global subrs, then CharStrings, the private
    // dictionaries with their Subrs, FDArray and FDSelect. Dictionary integers take five bytes,
    // so sizes do not depend on the offsets written into them.
    Bytes header = {1, 0, 4, 4};
    Bytes names = index({Bytes{'T', 'e', 's', 't'}});
    const int glyphs = int(spec.charStrings.size());
    auto privateDict = [&](int subrsOffset) {
        Bytes d = spec.privateDictBefore;
        dictInt(d, subrsOffset);
        dictOp(d, 19);
        d.insert(d.end(), spec.privateDictAfter.begin(), spec.privateDictAfter.end());
        return d;
    };
    const size_t privateSize = privateDict(0).size();
    auto topDict = [&](uint32_t charStrings, uint32_t priv, uint32_t fdArray, uint32_t fdSelect) {
        Bytes d = spec.topDictBefore;
        if (spec.cid) {
            dictInt(d, 0);
            dictInt(d, 0);
            dictInt(d, 0);
            dictOp(d, 1230);
        }
        dictInt(d, int(charStrings));
        dictOp(d, 17);
        if (spec.cid) {
            dictInt(d, int(fdArray));
            dictOp(d, 1236);
            dictInt(d, int(fdSelect));
            dictOp(d, 1237);
        } else {
            dictInt(d, int(privateSize));
            dictInt(d, int(priv));
            dictOp(d, 18);
        }
        d.insert(d.end(), spec.topDictAfter.begin(), spec.topDictAfter.end());
        return d;
    };
    const size_t topSize = index({topDict(0, 0, 0, 0)}).size();
    Bytes strings = index({});
    Bytes globals = index(spec.globalSubrs);
    Bytes charStrings = index(spec.charStrings);
    const uint32_t charStringsAt =
        uint32_t(header.size() + names.size() + topSize + strings.size() + globals.size());

    Bytes tail;  // everything after CharStrings
    uint32_t at = charStringsAt + uint32_t(charStrings.size());
    auto addPrivate = [&](const std::vector<Bytes>& subrs) {
        uint32_t start = at + uint32_t(tail.size());
        Bytes d = privateDict(int(privateSize));
        tail.insert(tail.end(), d.begin(), d.end());
        Bytes s = index(subrs);
        tail.insert(tail.end(), s.begin(), s.end());
        return start;
    };
    uint32_t priv = 0, fdArrayAt = 0, fdSelectAt = 0;
    if (!spec.cid) {
        priv = addPrivate(spec.subrs);
    } else {
        uint32_t p1 = addPrivate(spec.subrs);
        uint32_t p2 = addPrivate(spec.subrs2);
        std::vector<Bytes> fds;
        for (uint32_t p : {p1, p2}) {
            Bytes d;
            dictInt(d, int(privateSize));
            dictInt(d, int(p));
            dictOp(d, 18);
            fds.push_back(d);
        }
        fdArrayAt = at + uint32_t(tail.size());
        Bytes fdArray = index(fds);
        tail.insert(tail.end(), fdArray.begin(), fdArray.end());
        fdSelectAt = at + uint32_t(tail.size());
        if (spec.fdSelectFormat0) {
            tail.push_back(0);
            for (int g = 0; g < glyphs; ++g)
                tail.push_back(g < spec.secondFdFrom ? 0 : 1);
        } else {
            tail.push_back(3);
            put16(tail, 2);
            put16(tail, 0);
            tail.push_back(0);
            put16(tail, spec.secondFdFrom);
            tail.push_back(1);
            put16(tail, glyphs);
        }
    }
    Bytes top = index({topDict(charStringsAt, priv, fdArrayAt, fdSelectAt)});
    Bytes cff = header;
    for (const Bytes* part : {&names, &top, &strings, &globals, &charStrings, &tail}) {
        cff.insert(cff.end(), part->begin(), part->end());
    }
    return buildSfnt(0x4F54544F, {{"CFF ", cff},
                                  {"cmap", cmap},
                                  {"head", head(1000)},
                                  {"hhea", hhea(int(advances.size()))},
                                  {"hmtx", hmtx(advances)},
                                  {"maxp", maxp(glyphs)}});
}

Bytes type1CharString(const std::string& text) {
    static const std::map<std::string, int> ops = {{"hstem", 1},
                                                   {"vstem", 3},
                                                   {"vmoveto", 4},
                                                   {"rlineto", 5},
                                                   {"hlineto", 6},
                                                   {"vlineto", 7},
                                                   {"rrcurveto", 8},
                                                   {"closepath", 9},
                                                   {"callsubr", 10},
                                                   {"return", 11},
                                                   {"hsbw", 13},
                                                   {"endchar", 14},
                                                   {"rmoveto", 21},
                                                   {"hmoveto", 22},
                                                   {"vhcurveto", 30},
                                                   {"hvcurveto", 31},
                                                   {"dotsection", 1200},
                                                   {"seac", 1206},
                                                   {"sbw", 1207},
                                                   {"div", 1212},
                                                   {"callothersubr", 1216},
                                                   {"pop", 1217},
                                                   {"setcurrentpoint", 1233}};
    Bytes out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        auto op = ops.find(token);
        if (op != ops.end()) {
            dictOp(out, op->second);
            continue;
        }
        int v = std::stoi(token);
        if (v >= -107 && v <= 107) {
            out.push_back(uint8_t(v + 139));
        } else if (v >= 108 && v <= 1131) {
            out.push_back(uint8_t((v - 108) / 256 + 247));
            out.push_back(uint8_t((v - 108) % 256));
        } else if (v <= -108 && v >= -1131) {
            out.push_back(uint8_t((-v - 108) / 256 + 251));
            out.push_back(uint8_t((-v - 108) % 256));
        } else {
            out.push_back(255);
            put32(out, uint32_t(v));
        }
    }
    return out;
}

Bytes type1Font(const Type1Spec& spec, bool pfb) {
    auto encryptedCharString = [&](const std::string& text) {
        Bytes plain(size_t(std::max(spec.lenIV, 0)), 0);
        Bytes body = type1CharString(text);
        plain.insert(plain.end(), body.begin(), body.end());
        if (spec.lenIV < 0) return plain;
        Bytes out;
        encrypt(plain, 4330, out);
        return out;
    };
    std::string clear =
        "%!PS-AdobeFont-1.0: Test 001.000\n"
        "10 dict begin\n/FontName /Test def\n/FontMatrix " +
        spec.fontMatrix + " readonly def\n" + spec.encoding +
        "\ncurrentdict end\ncurrentfile eexec\n";
    Bytes priv = {0, 0, 0, 0};
    auto text = [&](const std::string& s) { priv.insert(priv.end(), s.begin(), s.end()); };
    text("dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}def\n");
    text("/lenIV " + std::to_string(spec.lenIV) + " def\n");
    text("/Subrs " + std::to_string(spec.subrs.size()) + " array\n");
    for (size_t i = 0; i < spec.subrs.size(); ++i) {
        Bytes cs = encryptedCharString(spec.subrs[i]);
        text("dup " + std::to_string(i) + " " + std::to_string(cs.size()) + " RD ");
        priv.insert(priv.end(), cs.begin(), cs.end());
        text(" NP\n");
    }
    text("ND\n2 index /CharStrings " + std::to_string(spec.charStrings.size()) +
         " dict dup begin\n");
    for (const auto& [name, body] : spec.charStrings) {
        Bytes cs = encryptedCharString(body);
        text("/" + name + " " + std::to_string(cs.size()) + " RD ");
        priv.insert(priv.end(), cs.begin(), cs.end());
        text(" ND\n");
    }
    text(
        "end\nend\nreadonly put\nnoaccess put\ndup/FontName get exch definefont pop\n"
        "mark currentfile closefile\n");
    Bytes encrypted;
    encrypt(priv, 55665, encrypted);
    const std::string trailer = std::string(8, '\n') + std::string(512, '0') + "\ncleartomark\n";

    Bytes out;
    if (pfb) {
        auto segment = [&](int kind, const Bytes& data) {
            out.push_back(0x80);
            out.push_back(uint8_t(kind));
            uint32_t n = uint32_t(data.size());
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(n >> (8 * i)));
            out.insert(out.end(), data.begin(), data.end());
        };
        segment(1, Bytes(clear.begin(), clear.end()));
        segment(2, encrypted);
        segment(1, Bytes(trailer.begin(), trailer.end()));
        out.push_back(0x80);
        out.push_back(3);
    } else {
        out.assign(clear.begin(), clear.end());
        char hex[3];
        for (size_t i = 0; i < encrypted.size(); ++i) {
            std::snprintf(hex, sizeof hex, "%02x", encrypted[i]);
            out.push_back(uint8_t(hex[0]));
            out.push_back(uint8_t(hex[1]));
            if (i % 32 == 31) out.push_back('\n');
        }
        out.insert(out.end(), trailer.begin(), trailer.end());
    }
    return out;
}

}  // namespace fonttest
