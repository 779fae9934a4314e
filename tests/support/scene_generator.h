#pragma once
// Scenes with members of every kind, built through the code with values drawn from a source of
// choices: a seeded generator in the tests, the fuzzer's bytes in the fuzz target. They serve the
// save/load property: a scene saved, loaded and saved again gives the same bytes, and its load
// reports nothing. The written text is a function of every stored field (numbers in their
// shortest exact text, texts escaped), so equal texts mean every stored field read back equal.
//
// Values come from two places: the members' own setters (structure, references between members,
// enumerations, outlines, meshes, characters), and drawFields, which gives every plain field a
// class registers (core/keyword_fields.h) a drawn value through that field's own reader, so a
// field added to any class later is drawn as well. Numbers range over the whole of their type
// (zero and negative zero, subnormals, the largest values, random bit patterns); texts hold
// quotes, backslashes (at the end too), line ends, bytes beyond ASCII, or nothing.
//
// Needs every member class registered and the services installed (StartedProgram), and a profile
// library (ScopedProfileLibrary) for the library profiles to load from.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/keyword_fields.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_simulation.h"
#include "objects/groups/group.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "profiles/composite_curve2.h"
#include "profiles/cubic_math.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_library.h"
#include "profiles/profile_m.h"
#include "profiles/profile_ports.h"
#include "text/profile_t.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace scenegen {

// ------------------------------------------------------------------------------------ choices

// Where the values come from: 64 bits at a time.
class Choices {
  public:
    virtual ~Choices() = default;
    virtual uint64_t bits() = 0;

    // 0 to n - 1.
    int below(int n) { return n <= 1 ? 0 : int(bits() % uint64_t(n)); }
    bool oneIn(int n) { return below(n) == 0; }

    // Any finite double: the values at the edges of the type, ordinary ones and random bits.
    double anyDouble() {
        switch (below(12)) {
            case 0: return 0.0;
            case 1: return -0.0;
            case 2: return sign() * 4.9406564584124654e-324;  // the smallest subnormal
            case 3: return sign() * DBL_MIN;
            case 4: return sign() * DBL_MAX;
            case 5: return sign() * std::ldexp(double(bits() >> 12), -1074);  // subnormals
            case 6: return double(int(below(2001)) - 1000);
            case 7: return sign() * double(below(1000000)) / double(1 + below(100000));
            default: {
                for (;;) {
                    double value;
                    const uint64_t b = bits();
                    std::memcpy(&value, &b, sizeof value);
                    if (std::isfinite(value)) return value;
                }
            }
        }
    }

    // Any finite float, as a double.
    float anyFloat() {
        switch (below(8)) {
            case 0: return sign() * FLT_MAX;
            case 1: return sign() * FLT_MIN;
            case 2: return sign() * 1e-45f;
            case 3: return float(anyDouble() * 0.0) ;  // zeros of either sign
            case 4: return float(int(below(2001)) - 1000) / 8.0f;
            default: {
                for (;;) {
                    float value;
                    const uint32_t b = uint32_t(bits());
                    std::memcpy(&value, &b, sizeof value);
                    if (std::isfinite(value)) return value;
                }
            }
        }
    }

    int32_t anyInt() {
        switch (below(5)) {
            case 0: return INT32_MIN;
            case 1: return INT32_MAX;
            case 2: return int32_t(uint32_t(bits()));
            default: return below(21) - 10;
        }
    }

    // A text of at most maxLength bytes (never a NUL): quotes, backslashes, blanks, line ends,
    // comment and keyword look-alikes, bytes beyond ASCII, or nothing at all.
    std::string anyText(int maxLength) {
        static const char* const kPieces[] = {
            "\"", "\\", "\\\"", "\"\\", " ", "\t", "\n", "\r\n", "#", "end", "begin SceneX",
            "**EndOfStream**", "C:\\", "caf\xc3\xa9", "\xe2\x9c\x93", "\xff", "\x80", "a", "Z9",
            "name", "''", "%s", "%d",
        };
        std::string text;
        const int pieces = oneIn(4) ? 0 : below(8) + 1;
        for (int i = 0; i < pieces; ++i)
            text += kPieces[below(int(std::size(kPieces)))];
        if (oneIn(6)) text += std::string(size_t(below(maxLength + 1)), char('a' + below(26)));
        if (int(text.size()) > maxLength) text.resize(size_t(maxLength));
        return text;
    }

  private:
    double sign() { return oneIn(2) ? -1.0 : 1.0; }
};

class SeededChoices : public Choices {
  public:
    explicit SeededChoices(uint64_t seed) : engine_(seed) {}
    uint64_t bits() override { return engine_(); }

  private:
    std::mt19937_64 engine_;
};

// The bytes given, eight at a time; zeros once they run out.
class ByteChoices : public Choices {
  public:
    ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t bits() override {
        uint64_t value = 0;
        for (int i = 0; i < 8 && at_ < size_; ++i)
            value |= uint64_t(data_[at_++]) << (8 * i);
        return value;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// ------------------------------------------------------------------------------------ fields

// The line(s) the object writes for one keyword.
inline std::string writtenLines(CommandEnabler& object, const char* keyword,
                                const CommandRecord& record) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    record.writer.invoke(record.writer, io, object, keyword);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// Runs one line through the object's own reader.
inline void readLine(CommandEnabler& object, const std::string& line) {
    MemCmdIO io(&object);
    io.setInputBytes(line.data(), int64_t(line.size()));
    io.runOneCommand();
}

// Keywords whose values name other members or count what follows; drawn values would make
// links to nothing, which a load repairs (it is not a stored value that changes).
inline bool isStructural(const char* keyword) {
    static const char* const kKeywords[] = {"parent", "childIndex", "face", "style", "perim",
                                            "hole", "textBlock", "charIndex", "imageFile",
                                            "material", "libIdx", "EditorTextBlock",
                                            "ObjectTextBlock", "nodeFlags"};
    for (const char* k : kKeywords) {
        if (std::strcmp(k, keyword) == 0) return true;
    }
    return false;
}

// Gives every plain field the object's class registers (numbers, integers, texts, flags) a drawn
// value through the field's own reader: a value the reader refuses leaves the field as it was.
inline void drawFields(CommandEnabler& object, Choices& choices) {
    struct Field {
        std::string keyword;
        const CommandRecord* record;
    };
    std::vector<Field> fields;
    CommandTable* table = object.getCommandTable();
    if (!table) return;
    table->visitWritten([&](const char* keyword, const CommandRecord& record) {
        if (record.writer.form.style != FieldStyle::none && !isStructural(keyword))
            fields.push_back({keyword, &record});
    });
    for (const Field& field : fields) {
        if (choices.oneIn(4)) continue;  // some keep their values
        const std::string now = writtenLines(object, field.keyword.c_str(), *field.record);
        if (now.empty()) continue;  // not written in the object's state
        // As many values as the line holds now (the quoted text of a text field is one).
        int values = 0;
        bool inValue = false;
        for (char c : now.substr(field.keyword.size())) {
            const bool blank = c == ' ' || c == '\n';
            if (!blank && !inValue) ++values;
            inValue = !blank;
        }
        const FieldForm& form = field.record->writer.form;
        std::string line = field.keyword;
        for (int i = 0; i < std::max(values, 1); ++i) {
            line += ' ';
            switch (form.style) {
                case FieldStyle::shortest:
                    line += choices.oneIn(2) ? ShortestText(choices.anyFloat()).c_str()
                                             : ShortestText(choices.anyDouble()).c_str();
                    break;
                case FieldStyle::printf:
                    line += std::strchr(form.conversion, 'd') || std::strchr(form.conversion, 'i')
                                ? std::to_string(choices.anyInt())
                                : std::to_string(uint32_t(choices.anyInt()));
                    break;
                case FieldStyle::quoted:
                    line += QuotedText(choices.anyText(255).c_str()).c_str();
                    i = values;
                    break;
                case FieldStyle::digit:
                case FieldStyle::onOff:
                    line += choices.oneIn(2) ? "1" : "0";
                    break;
                default:
                    break;
            }
        }
        readLine(object, line + "\n");
    }
}

// --------------------------------------------------------------------------------- members

// A name no member of the scene holds: drawn text and a number that makes it unique, cleaned
// as the member keeps it (clusters clean more), and not one the scene keeps to itself ("__").
// Each attempt raises the number by one more, so the search ends even when the choices have run
// out and every draw gives the same answer.
inline std::string memberName(SceneX& scene, Choices& choices, const char* kind,
                              bool cluster = false) {
    for (int attempt = 0;; ++attempt) {
        std::string name = choices.oneIn(3) ? std::string(kind) : choices.anyText(40);
        name += ' ';
        name += std::to_string(scene.highestNumberedName("") + choices.below(1000000) + attempt);
        char clean[256];
        std::snprintf(clean, sizeof clean, "%s", name.c_str());
        SceneMember::cleanName(clean);
        if (cluster) ObjectC::cleanClusterName(clean);
        if (clean[0] != '\0' && clean[0] != '|' && std::strncmp(clean, "__", 2) != 0 &&
            !scene.findMemberByName(clean)) {
            return clean;
        }
    }
}

// A closed outline of drawn points: one composite of one curve per kind of curve.
inline void drawOutline(InputProfile2& outline, Choices& choices) {
    const int composites = 1 + choices.below(2);
    for (int k = 0; k < composites; ++k) {
        CompositeCurve2 composite;
        Curve2 curve(choices.oneIn(2) ? Curve2::Bezier : Curve2::Linear);
        const int points = curve.isBezier() ? 3 * (1 + choices.below(3)) : 3 + choices.below(5);
        for (int i = 0; i < points; ++i) {
            double scale = choices.oneIn(3) ? choices.anyDouble() : 100.0;
            // Within the coordinates an outline holds (the reader refuses points beyond them).
            while (std::fabs(scale) > cubic::kMaxCoordinate / 2)
                scale = std::ldexp(scale, -64);
            curve.addPoint(scale * std::cos(i * 6.283185307179586 / points) + k * 300,
                           scale * std::sin(i * 6.283185307179586 / points));
        }
        curve.setFlag(Curve2::Closed, true);
        composite.appendCurve(curve);
        composite.setClosed(true);
        outline.appendComposite(composite);
    }
}

// The built-in profile library that library profiles load from, for the life of the object: a
// scene of a few drawn outlines.
class ScopedProfileLibrary {
  public:
    ScopedProfileLibrary() : library_(&scene_) {
        SeededChoices choices(7);
        for (int i = 0; i < 3; ++i) {
            auto* profile = new ProfileI(&scene_, ("Library " + std::to_string(i)).c_str());
            drawOutline(profile->getProfilePort()->outline(), choices);
        }
        previous_ = Service<ProfileLibrary>::install(&library_);
    }
    ~ScopedProfileLibrary() { Service<ProfileLibrary>::install(previous_); }
    ScopedProfileLibrary(const ScopedProfileLibrary&) = delete;
    ScopedProfileLibrary& operator=(const ScopedProfileLibrary&) = delete;

  private:
    SceneX scene_;
    SceneProfileLibrary library_;
    ProfileLibrary* previous_ = nullptr;
};

struct Built {
    std::vector<SceneMember*> members;
    std::vector<CommandEnabler*> records;  // nested records whose fields are drawn too
    std::vector<FlagUnit*> flagUnits;
};

inline void buildProfiles(SceneX& scene, Choices& choices, Built& built, std::string& face) {
    auto* drawn = new ProfileI(&scene, memberName(scene, choices, "Outline").c_str());
    drawOutline(drawn->getProfilePort()->outline(), choices);
    drawn->setLayer(choices.anyText(ProfileI::kMaxLayerLength).c_str());
    drawn->setFilename(("/" + choices.anyText(300)).c_str());  // a path of this system
    face = drawn->getName();
    built.members.push_back(drawn);
    auto* library = new ProfileL(&scene, memberName(scene, choices, "Library").c_str());
    if (const ProfileLibrary* profiles = getProfileLibrary()) {
        library->setLibIdx(choices.below(profiles->getProfileCount()));
        library->loadFromLibrary();
    }
    built.members.push_back(library);
    built.members.push_back(new ProfileM(&scene, memberName(scene, choices, "Animated").c_str()));
}

inline void buildText(SceneX& scene, Choices& choices, Built& built) {
    auto* block = new TextBlock(&scene, memberName(scene, choices, "Block").c_str());
    const int runs = 1 + choices.below(3);
    for (int i = 0; i < runs; ++i)
        built.records.push_back(block->addAttr());
    const int count = 1 + choices.below(6);
    for (int i = 0; i < count; ++i) {
        TextChar* character = block->addChar();
        character->Char = 32 + choices.below(200);
        character->AttrIndex = choices.below(runs);
    }
    built.members.push_back(block);
    built.members.push_back(new ProfileT(&scene, memberName(scene, choices, "Character").c_str(),
                                         block, choices.below(count)));
}

inline std::string buildImages(SceneX& scene, Choices& choices, Built& built) {
    auto* file = new ImageFile(&scene, memberName(scene, choices, "Picture").c_str());
    std::string path = "/";
    while (int(path.size()) < choices.below(600))
        path += choices.anyText(30) + "/";
    file->setPath((path + "art.png").c_str());
    auto* map = new ImageMap(&scene, memberName(scene, choices, "Map").c_str());
    map->setImageFile(file->getName());
    built.members.push_back(file);
    built.members.push_back(map);
    return map->getName();
}

inline std::string buildMaterials(SceneX& scene, Choices& choices, Built& built) {
    auto* material = new MaterialX(&scene, memberName(scene, choices, "Material").c_str());
    const float rgba[4] = {choices.anyFloat(), choices.anyFloat(), choices.anyFloat(), 1};
    material->setColor(rgba);
    built.members.push_back(material);
    return material->getName();
}

inline void buildCamerasAndLights(SceneX& scene, Choices& choices, Built& built) {
    auto* camera = new CameraX(&scene, memberName(scene, choices, "Camera").c_str());
    camera->setMode(choices.below(4));
    camera->setProjection(choices.below(2));
    camera->setLensType(choices.anyText(Camera::kLensTypeSize - 1).c_str());
    built.members.push_back(camera);
    for (int type = ShadingLight::kPoint; type <= ShadingLight::kAmbient; ++type) {
        auto* light = new LightX(&scene, memberName(scene, choices, "Light").c_str());
        light->setType(type);
        light->setFalloff(choices.below(4));
        light->setSpotAngles(choices.anyDouble(), choices.anyDouble());
        light->setDistance(choices.anyDouble());
        light->Camera::setDistance(choices.anyDouble());
        light->setCastsShadows(choices.oneIn(2));
        light->setShadowSoftness(choices.anyInt());
        light->setShadowDarkness(choices.anyDouble());
        built.members.push_back(light);
    }
}

inline void buildObjects(SceneX& scene, Choices& choices, Built& built, const std::string& face) {
    auto* style = new ObjectXStyle(&scene, memberName(scene, choices, "Style").c_str());
    style->setPerimProfile(face.c_str());
    style->setHeadCapType(choices.below(4));
    style->setTailCapType(choices.below(4));
    style->setMitreMethod(choices.below(2));
    built.members.push_back(style);

    auto* extruded = new ObjectX(&scene, memberName(scene, choices, "Extruded").c_str());
    extruded->setFace(face.c_str());
    extruded->setStyle(style->getName());
    built.members.push_back(extruded);

    // Every primitive kind, a null of each type and an imported mesh.
    std::vector<ObjectP*> primitives = {
        ObjectP::createSphereObject(&scene, memberName(scene, choices, "Sphere").c_str(), 10),
        ObjectP::createCylinderObject(&scene, memberName(scene, choices, "Cylinder").c_str(), 5, 9),
        ObjectP::createConeObject(&scene, memberName(scene, choices, "Cone").c_str(), 5, 9),
        ObjectP::createCubeObject(&scene, memberName(scene, choices, "Cube").c_str(), 1, 2, 3),
        ObjectP::createPlaneObject(&scene, memberName(scene, choices, "Plane").c_str(), 4, 5,
                                   choices.below(3)),
        ObjectP::createFloorObject(&scene, memberName(scene, choices, "Floor").c_str(), 4, 5,
                                   choices.below(3)),
        ObjectP::createNullObject(&scene, memberName(scene, choices, "Null").c_str(),
                                  ObjectP::kNull3D),
        ObjectP::createNullObject(&scene, memberName(scene, choices, "Text Null").c_str(),
                                  ObjectP::kNullTextBlock),
    };
    PackedObjDB mesh;
    for (int i = 0; i < 4; ++i) {
        mesh.addPackedVertex(choices.anyFloat(), choices.anyFloat(), choices.anyFloat(),
                             choices.anyFloat(), choices.anyFloat(), 0, 0, 1);
    }
    const int quad[4] = {0, 1, 2, 3};
    mesh.addElement(4, quad, choices.below(6), 0, -1);
    primitives.push_back(new ObjectP(&scene, memberName(scene, choices, "Mesh").c_str(), mesh));
    primitives.push_back(new ObjectP(&scene, memberName(scene, choices, "New Mesh").c_str()));
    for (ObjectP* p : primitives) {
        p->setFileType(ObjectP::fileTypeText(choices.below(ObjectP::kFileUnknown + 1)));
        p->setOrigName(choices.anyText(255).c_str());
        built.members.push_back(p);
    }

    auto* cluster = new ObjectC(&scene, memberName(scene, choices, "Cluster", true).c_str());
    cluster->addMember(extruded->getName());
    built.members.push_back(cluster);
    extruded->setParentByName(cluster->getName());

    auto* flag = new FlagCluster(&scene, memberName(scene, choices, "Flag", true).c_str());
    built.members.push_back(flag);
    built.records.push_back(&flag->getFlagUnit());
    built.flagUnits.push_back(&flag->getFlagUnit());
    flag->getFlagUnit().MeshType = 1 + choices.below(6);

    auto* group = new Group(&scene, memberName(scene, choices, "Group").c_str());
    built.members.push_back(group);
    primitives[0]->setParentByName(group->getName());
}

// What ends a scene built of the parts above: every field of what they built (the members and
// their nested records) drawn through its reader, and the scene set to write every member.
inline void drawBuiltFields(SceneX& scene, Choices& choices, const Built& built) {
    for (SceneMember* member : built.members)
        drawFields(*member, choices);
    for (CommandEnabler* record : built.records)
        drawFields(*record, choices);
    // Within the grid a cloth takes (a load holds larger ones to it, and says so).
    for (FlagUnit* unit : built.flagUnits) {
        unit->Nu = std::min(unit->Nu, int32_t(FlagSimulation::kMaxGridSide));
        unit->Nv = std::min(unit->Nv, int32_t(FlagSimulation::kMaxGridSide));
    }
    scene.setWriteAllMembers(true);
}

// A scene with one or more members of every kind, every drawn field given through its reader.
inline void buildScene(SceneX& scene, Choices& choices) {
    Built built;
    std::string face;
    buildProfiles(scene, choices, built, face);
    buildText(scene, choices, built);
    buildImages(scene, choices, built);
    buildMaterials(scene, choices, built);
    buildCamerasAndLights(scene, choices, built);
    buildObjects(scene, choices, built, face);
    if (SceneMember* globals = scene.getAnimGlobals()) built.members.push_back(globals);
    drawBuiltFields(scene, choices, built);
}

}  // namespace scenegen
