#pragma once
// Small persistent classes for the keyword stream's tests and benchmark: a holder at the root and
// nodes that nest, carry numbers, strings, flags, raw bytes and hexadecimal bytes, and own indexed
// items; and the holder's text as a memory stream writes it.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/arrays.h"
#include "core/command_io.h"
#include "core/mem_cmd_io.h"

class KwItem : public CommandEnabler {
  public:
    KwItem() { registerCommands(); }
    explicit KwItem(int index) : index(index) { registerCommands(); }

    int writeCommands(CommandIO& io) override {
        io.writeFormatted("weight %.17g\n", weight);
        return 0;
    }
    CommandTable* getCommandTable() override { return classCommandTable<KwItem>(); }
    const char* getClassName() override { return "KwItem"; }

    int index = -1;
    double weight = 0;

  private:
    void registerCommands() {
        registerCommand(
            this, "weight", +[](CommandIO& io, KwItem& t) { return io.readDouble(t.weight); });
        registerCommand(this, "end", &readBlockEnd);
    }
};

class KwNode : public CommandEnabler {
  public:
    KwNode() { registerCommands(); }
    ~KwNode() override {
        children.deleteAll();
        items.deleteAll();
    }

    int writeCommands(CommandIO& io) override {
        io.writeFormatted("name \"%s\"\n", escapeQuotes(name.c_str()).c_str());
        io.writeFormatted("value %.17g\n", value);
        io.writeFormatted("flag %s\n", flag ? "on" : "off");
        io.writeFormatted("count %d\n", count);
        io.writeFormatted("position %.17g %.17g %.17g\n", position[0], position[1], position[2]);
        io.writeFormatted("color %.9g %.9g %.9g %.9g\n", color[0], color[1], color[2], color[3]);
        io.writeFormatted("seed %u\n", seed);
        if (blob.count() > 0) {
            // The raw bytes follow the count's line end; a line of indentation closes them.
            io.writeFormatted("blob %d\n", blob.count());
            if (io.writeBytes(blob.data(), blob.count()) == 0) {
                io.writeFormatted("\n");
            }
        }
        if (hex.count() > 0) {
            io.writeFormatted("hex %d\n", 2 * hex.count());
            io.hexEncode(hex.data(), hex.count());
            io.writeLine();
            io.writeFormatted("\n");
        }
        for (KwItem* item : items)
            writeIndexedBlock(item, io, item->index);
        for (KwNode* child : children)
            writeBlock(child, io);
        return 0;
    }
    CommandTable* getCommandTable() override { return classCommandTable<KwNode>(); }
    const char* getClassName() override { return "KwNode"; }

    // Field-by-field equality, children and items included; numbers compare with their sign, and
    // a NaN read back equals any NaN.
    bool sameAs(const KwNode& other) const {
        if (!(name == other.name) || !sameBits(value, other.value) || flag != other.flag ||
            count != other.count || !sameBits(position, other.position) || seed != other.seed ||
            !sameBits(color, other.color) || blob.count() != other.blob.count() ||
            hex.count() != other.hex.count() || children.count() != other.children.count() ||
            items.count() != other.items.count()) {
            return false;
        }
        if (!sameBytes(blob, other.blob) || !sameBytes(hex, other.hex)) return false;
        for (int i = 0; i < items.count(); ++i) {
            if (items[i]->index != other.items[i]->index ||
                !sameBits(items[i]->weight, other.items[i]->weight)) {
                return false;
            }
        }
        for (int i = 0; i < children.count(); ++i) {
            if (!children[i]->sameAs(*other.children[i])) return false;
        }
        return true;
    }

    AString name;
    double value = 0;
    int flag = 0;
    int count = 0;
    Vector3 position{};
    float color[4] = {0, 0, 0, 1};
    uint32_t seed = 0;
    ByteArray blob;
    ByteArray hex;
    PtrArray<KwNode*> children;
    PtrArray<KwItem*> items;

  private:
    static bool sameBytes(const ByteArray& a, const ByteArray& b) {
        return a.count() == b.count() &&
               (a.count() == 0 || std::memcmp(a.data(), b.data(), size_t(a.count())) == 0);
    }
    template <typename T>
    static bool sameBits(T a, T b) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
        return a == b && std::signbit(a) == std::signbit(b);
    }
    static bool sameBits(const Vector3& a, const Vector3& b) {
        return sameBits(a[0], b[0]) && sameBits(a[1], b[1]) && sameBits(a[2], b[2]);
    }
    static bool sameBits(const float (&a)[4], const float (&b)[4]) {
        for (int i = 0; i < 4; ++i) {
            if (!sameBits(a[i], b[i])) return false;
        }
        return true;
    }

    static int readName(CommandIO& io, KwNode& t) {
        char buf[256];
        if (io.readToken(buf, sizeof buf) < 0) return -1;
        t.name = buf;
        return 0;
    }
    static int readBlob(CommandIO& io, KwNode& t) {
        int n = 0;
        if (io.readOnOff(n) != 0 || n < 0 || n > 1 << 20) return -1;
        t.blob.setCount(n);
        return io.readBytes(t.blob.data(), n);
    }
    static int readHex(CommandIO& io, KwNode& t) {
        int digits = 0;
        if (io.readOnOff(digits) != 0 || digits < 0 || digits % 2 != 0 || digits > 1 << 20) {
            return -1;
        }
        char* text = new char[size_t(digits) + 1];
        int n = io.readToken(text, digits + 1);
        int result = n == digits ? 0 : -1;
        t.hex.setCount(result == 0 ? digits / 2 : 0);
        for (int i = 0; result == 0 && i < digits / 2; ++i) {
            unsigned value = 0;
            if (std::sscanf(text + 2 * i, "%2x", &value) != 1) result = -1;
            t.hex[i] = uint8_t(value);
        }
        delete[] text;
        return result;
    }
    static int readBegin(CommandIO& io, KwNode& t) {
        char className[64];
        if (io.readToken(className, sizeof className) < 0) return -1;
        if (std::strcmp(className, "KwNode") == 0) {
            auto* child = new KwNode;
            t.children.append(child);
            return io.pushTarget(child);
        }
        if (std::strcmp(className, "KwItem") == 0) {
            int index = 0;
            if (io.readOnOff(index) != 0) return -1;
            auto* item = new KwItem(index);
            t.items.append(item);
            return io.pushTarget(item);
        }
        return skipBlock(io, className);
    }

    void registerCommands() {
        registerCommand(this, "name", &readName);
        registerCommand(
            this, "value", +[](CommandIO& io, KwNode& t) { return io.readDouble(t.value); });
        registerCommand(
            this, "flag", +[](CommandIO& io, KwNode& t) {
                int on = 0;
                int result = io.readOnOff(on);
                t.flag = on != 0;  // any non-zero value is on
                return result;
            });
        registerCommand(
            this, "count", +[](CommandIO& io, KwNode& t) { return io.readOnOff(t.count); });
        registerCommand(
            this, "position", +[](CommandIO& io, KwNode& t) { return io.readVector3(t.position); });
        registerCommand(
            this, "color", +[](CommandIO& io, KwNode& t) { return io.readFloats(t.color, 4); });
        registerCommand(
            this, "seed", +[](CommandIO& io, KwNode& t) { return io.readUnsignedLong(t.seed); });
        registerCommand(this, "blob", &readBlob);
        registerCommand(this, "hex", &readHex);
        registerCommand(
            this, "fail", +[](CommandIO&, KwNode&) { return -1; });
        registerCommand(this, "begin", &readBegin);
        registerCommand(this, "end", &readBlockEnd);
    }
};

// The root of a stream: top-level "begin KwNode" blocks become its nodes.
class KwHolder : public CommandEnabler {
  public:
    KwHolder() {
        registerCommand(this, "begin", &readBegin);
        registerCommand(
            this, "version", +[](CommandIO& io, KwHolder& t) { return io.readDouble(t.version); });
    }
    ~KwHolder() override { nodes.deleteAll(); }

    int writeCommands(CommandIO& io) override {
        io.writeFormatted("version %g\n", version);
        for (KwNode* node : nodes) {
            if (int result = writeBlock(node, io); result != 0) return result;
        }
        return 0;
    }
    CommandTable* getCommandTable() override { return classCommandTable<KwHolder>(); }
    const char* getClassName() override { return "KwHolder"; }

    double version = 0;
    PtrArray<KwNode*> nodes;

  private:
    static int readBegin(CommandIO& io, KwHolder& t) {
        char className[64];
        if (io.readToken(className, sizeof className) < 0) return -1;
        if (std::strcmp(className, "KwNode") != 0) return -1;
        auto* node = new KwNode;
        t.nodes.append(node);
        return io.pushTarget(node);
    }
};

// The holder as written through a memory stream.
inline std::string writeHolder(KwHolder& holder) {
    GlobalMemBlock block;
    MemCmdIO io(&holder);
    io.setOutputBlock(&block);
    holder.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}
