#include "io/obj_import.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/a_path.h"
#include "core/busy_cursor.h"
#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "io/import_left_out.h"
#include "io/imported_mesh_object.h"
#include "io/obj_text_lines.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

// The normal made unit length. One that is already so to a float's precision (as the program
// writes its own) is kept as written: normalising it again would move its last bits, and every
// export and import would change it.
Vector3 unitNormal(const Vector3& normal) {
    const double squared = dotVector3(normal, normal);
    if (std::fabs(squared - 1.0) <= 4.0 * FLT_EPSILON) return normal;
    return normalizeVector3(normal);
}

using Words = std::vector<std::string_view>;

constexpr const char* kDefaultGroupName = "OBJ default";
constexpr int kLinesPerCursorStep = 2000;
constexpr size_t kLongestName = 255;

// How many items of each list the file has given so far.
struct ObjItemCounts {
    int64_t vertices = 0;
    int64_t texCoords = 0;
    int64_t normals = 0;
};

// The element kind a statement starts, or -1.
int elementKindOf(std::string_view keyword) {
    if (keyword == "f" || keyword == "fo") return kElementFace;
    if (keyword == "l") return kElementPolyline;
    if (keyword == "p") return kElementPointSet;
    return -1;
}

// A coordinate as the mesh can keep it: a finite number within the float range, else 0 with a
// note (once per line).
class CoordinateReader {
  public:
    explicit CoordinateReader(const ObjTextLines& lines) : lines_(lines) {}

    Vector3 read(const Words& words) {
        Vector3 p{0.0, 0.0, 0.0};
        bool bad = false;
        for (size_t i = 0; i < 3 && i + 1 < words.size(); ++i) {
            const double value = ObjTextLines::wordToDouble(words[i + 1]);
            if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) {
                p[i] = value;
            } else {
                bad = true;
            }
        }
        if (bad) {
            diagnostic("OBJ Import: number out of range on line %lld read as 0 !\n",
                       static_cast<long long>(lines_.lineNumber()));
        }
        return p;
    }

  private:
    const ObjTextLines& lines_;
};

// The written index n among `count` items: n - 1 for n > 0, n + count otherwise; -1 outside.
int64_t resolveIndex(int n, int64_t count) {
    const int64_t i = n > 0 ? int64_t(n) - 1 : int64_t(n) + count;
    return (i >= 0 && i < count) ? i : -1;
}

bool continuesOnNextLine(const Words& words) {
    if (words.empty()) return false;
    const std::string_view last = words.back();
    return last.front() == '\\' || last.back() == '\\';
}

// The element being read: its corners with the three indices each (-1 where a corner has none),
// kept until the element's last line, then handed to a mesh with the lists aligned.
class ObjElement {
  public:
    void begin(int kind) {
        kind_ = kind;
        vertices_.clear();
        texCoords_.clear();
        normals_.clear();
    }
    bool isOpen() const { return kind_ >= 0; }

    // Reads words [first, end) as corners; whether the element goes on at the next line.
    bool addCorners(const Words& words, size_t first, const ObjItemCounts& counts) {
        for (size_t i = first; i < words.size(); ++i) {
            const std::string_view word = words[i];
            if (word.front() == '\\' || word.front() == '\r') continue;
            addCorner(word, counts);
        }
        return continuesOnNextLine(words);
    }

    // Hands the element to the target, indices offset by the bases; nothing for an element left
    // without corners. The element is closed.
    void addTo(GeometryInterface& target, int part, int extra, const ObjItemCounts& bases) {
        const int kind = kind_;
        kind_ = -1;
        if (vertices_.empty()) return;
        offset(vertices_, bases.vertices);
        const bool withTex = keepsList(texCoords_);
        const bool withNormals = keepsList(normals_);
        if (withTex) offset(texCoords_, bases.texCoords);
        if (withNormals) offset(normals_, bases.normals);
        const int count = int(vertices_.size());
        target.addFace(kind, part, count, vertices_.data(), withTex ? count : 0, texCoords_.data(),
                       withNormals ? count : 0, normals_.data(), extra);
    }

  private:
    // A corner is "v", "v/t", "v//n" or "v/t/n"; an empty field means none.
    void addCorner(std::string_view word, const ObjItemCounts& counts) {
        std::string_view fields[3];
        int fieldCount = 0;
        for (size_t start = 0; fieldCount < 3;) {
            const size_t slash = word.find('/', start);
            fields[fieldCount++] = word.substr(start, slash - start);
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        const int written = ObjTextLines::wordToInt(fields[0]);
        const int64_t vertex = resolveIndex(written, counts.vertices);
        if (vertex < 0) {
            diagnostic("OBJ Import: vertex reference %lld out of range !\n",
                       static_cast<long long>(convertedIndex(written, counts.vertices)));
            return;
        }
        int64_t tex = -1, normal = -1;
        if (fieldCount > 1 && !fields[1].empty()) {
            const int writtenTex = ObjTextLines::wordToInt(fields[1]);
            tex = resolveIndex(writtenTex, counts.texCoords);
            const int64_t asNormal = resolveIndex(writtenTex, counts.normals);
            if (tex < 0 && asNormal >= 0 && (fieldCount < 3 || fields[2].empty())) {
                normal = asNormal;  // "v/n" from a writer that left out the texture coordinates
            } else if (tex < 0) {
                diagnostic("OBJ Import: texture vertex reference %lld out of range !\n",
                           static_cast<long long>(convertedIndex(writtenTex, counts.texCoords)));
            }
        }
        if (fieldCount > 2 && !fields[2].empty()) {
            const int writtenNormal = ObjTextLines::wordToInt(fields[2]);
            normal = resolveIndex(writtenNormal, counts.normals);
            if (normal < 0) {
                diagnostic("OBJ Import: normal reference %lld out of range !\n",
                           static_cast<long long>(convertedIndex(writtenNormal, counts.normals)));
            }
        }
        vertices_.push_back(int(vertex));
        texCoords_.push_back(int(tex));
        normals_.push_back(int(normal));
    }

    static int64_t convertedIndex(int n, int64_t count) {
        return n > 0 ? int64_t(n) - 1 : int64_t(n) + count;
    }
    static bool keepsList(const std::vector<int>& list) {
        for (int i : list)
            if (i < 0) return false;
        return true;
    }
    static void offset(std::vector<int>& list, int64_t base) {
        for (int& i : list)
            i = int(i + base);
    }

    int kind_ = -1;
    std::vector<int> vertices_;
    std::vector<int> texCoords_;
    std::vector<int> normals_;
};

// ------------------------------------------------------------------------------ scene import

// The group names of the file in order of first appearance and the one elements go to now.
class ObjGroups {
  public:
    // A "g" line: its first name (cleaned as a member's name, cut to a name's length) becomes
    // the current group.
    void select(const Words& words) {
        if (words.size() < 2) return;
        std::string name = cleanImportedName(words[1], kLongestName, kDefaultGroupName);
        const auto [at, added] = index_.emplace(name, int(names_.size()));
        current_ = at->second;
        if (added) names_.push_back(std::move(name));
    }
    int current() const { return current_; }
    // Every group elements may name: with no "g" line, the one default group.
    const std::vector<std::string>& names() {
        if (names_.empty()) names_.emplace_back(kDefaultGroupName);
        return names_;
    }

  private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> index_;
    int current_ = 0;
};

// The statements both readers share, line by line into one mesh. Without groups it is the mesh
// reader ("f", "l" and "p"; indices offset by the bases; positions through the matrix); with
// groups, the scene import ("fo" too; "g" lines choose the group each element's extra word
// records).
class ObjStatementReader {
  public:
    ObjStatementReader(ObjTextLines& lines, GeometryInterface& target)
        : lines_(lines), target_(target), coordinates_(lines) {}

    void run() {
        Words words;
        bool continued = false;
        while (lines_.nextLine(words)) {
            if (cursor && lines_.lineNumber() % kLinesPerCursorStep == 0) cursor->advance();
            if (lines_.wasTooLong()) {
                diagnostic("OBJ Import: line %lld is too long, passed over !\n",
                           static_cast<long long>(lines_.lineNumber()));
            } else if (continued) {
                continued = element_.addCorners(words, 0, counts_);
                if (!continued) addElement();
            } else {
                continued = readStatement(words);
            }
        }
        // A file that ends inside a continued element still gives that element.
        if (element_.isOpen()) addElement();
    }

    const Matrix4* matrix = nullptr;
    ObjItemCounts bases;
    ObjGroups* groups = nullptr;
    BusyCursor* cursor = nullptr;

  private:
    // One statement line; whether an element goes on at the next line.
    bool readStatement(const Words& words) {
        const std::string_view keyword = words[0];
        if (keyword == "v") {
            const Vector3 p = coordinates_.read(words);
            target_.addVertex(matrix ? transformPoint(*matrix, p) : p);
            ++counts_.vertices;
        } else if (keyword == "vt") {
            target_.addTexCoord(coordinates_.read(words));
            ++counts_.texCoords;
        } else if (keyword == "vn") {
            target_.addNormal(unitNormal(coordinates_.read(words)));
            ++counts_.normals;
        } else if (keyword == "g") {
            if (groups) groups->select(words);
        } else if (const int kind = elementKindOf(keyword); kind >= 0) {
            if (keyword == "fo" && !groups) return false;
            element_.begin(kind);
            if (element_.addCorners(words, 1, counts_)) return true;
            addElement();
        }
        return false;
    }

    void addElement() { element_.addTo(target_, -1, groups ? groups->current() : -1, bases); }

    ObjTextLines& lines_;
    GeometryInterface& target_;
    CoordinateReader coordinates_;
    ObjItemCounts counts_;
    ObjElement element_;
};

// The whole file read into one packed mesh; each element's extra word holds its group.
struct ObjFileMesh {
    PackedObjDB mesh;
    ObjGroups groups;
    bool carriesNormals = false;
};

void readFileMesh(ObjTextLines& lines, ObjFileMesh& file) {
    BusyCursor cursor(true, false);
    ObjStatementReader reader(lines, file.mesh);
    reader.groups = &file.groups;
    reader.cursor = &cursor;
    reader.run();

    if (file.mesh.getVertexCount() == 0) file.mesh.packLooseVertices();
    // Normals count as the file's when its faces name them; otherwise they are made here.
    file.carriesNormals = (file.mesh.flags & PackedObjDB::kHasNormals) != 0;
    if (!file.carriesNormals) file.mesh.computeVertexNormals(getDefaultHardShadingAngle());
}

// The elements of each group, in file order, in one pass over the mesh.
std::vector<std::vector<int>> elementsByGroup(const PackedObjDB& mesh, size_t groupCount) {
    std::vector<std::vector<int>> lists(groupCount);
    for (int e = 0; e < mesh.elements.count(); ++e) {
        const int group = mesh.elements[e].extra;
        if (group >= 0 && size_t(group) < groupCount) lists[size_t(group)].push_back(e);
    }
    return lists;
}

// Copies the listed elements into the target with the packed vertices they use, once each in
// order of first use; the copies are in part 0 with no extra word. `owner` and `map` are per
// source vertex and shared by all groups, so the whole cut takes one pass over the mesh.
void copyGroup(const PackedObjDB& source, const std::vector<int>& list, int group,
               std::vector<int>& owner, std::vector<int>& map, PackedObjDB& target) {
    std::vector<int> corners;
    for (int e : list) {
        const PackedElement& element = source.elements[e];
        corners.clear();
        for (uint32_t c = element.first; c < element.first + element.count; ++c) {
            const int pv = source.corners[int(c)];
            if (owner[size_t(pv)] != group) {
                const PackedVertex& v = source.vertices[pv];
                owner[size_t(pv)] = group;
                map[size_t(pv)] = target.addPackedVertex(v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz);
            }
            corners.push_back(map[size_t(pv)]);
        }
        const int added = target.addElement(int(corners.size()), corners.data(), 0, 0, -1);
        target.elements[added].kind = element.kind;
    }
}

// The group's object, named after the group (made unique when the scene holds the name).
ObjectP* makeGroupObject(const char* path, DAGNode& parent, const std::string& groupName,
                         bool carriesNormals) {
    Scene* scene = parent.getScene();
    auto* object = new ObjectP(scene, takeSceneName(*scene, groupName).c_str());
    object->setParentByName(parent.getName());
    object->setFilename(APath(path));
    object->setFileTypeCode(ObjectP::kFileObj);
    object->setOrigName(groupName.c_str());
    if (carriesNormals) object->setHardShadingAngle(-1.0, false);
    return object;
}

}  // namespace

int importOBJFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    if (!parent || !parent->getScene()) return -1;
    ObjTextLines lines(path);
    if (!lines.isOpen()) return -1;
    ObjFileMesh file;
    readFileMesh(lines, file);

    const PackedObjDB& mesh = file.mesh;
    const std::vector<std::string>& groups = file.groups.names();
    const std::vector<std::vector<int>> lists = elementsByGroup(mesh, groups.size());
    std::vector<int> owner(size_t(mesh.getVertexCount()), -1);
    std::vector<int> map(size_t(mesh.getVertexCount()), -1);
    ImportLeftOut leftOut("OBJ Import");
    for (size_t g = 0; g < groups.size(); ++g) {
        if (lists[g].empty()) continue;
        if (created.count() >= kMaxImportedObjects) {
            leftOut.add(kObjectsPastLimit);
            continue;
        }
        ObjectP* object = makeGroupObject(path, *parent, groups[g], file.carriesNormals);
        PackedObjDB* geometry = object->getDynamicGeometry(kQualityRender, nullptr);
        if (geometry) {
            geometry->clear();
            copyGroup(mesh, lists[g], int(g), owner, map, *geometry);
        }
        if (!geometry || geometry->getFaceCount() == 0 || geometry->getVertexCount() == 0) {
            delete object;
            continue;
        }
        geometry->flags = (mesh.flags & PackedObjDB::kHasTexCoords) | PackedObjDB::kHasNormals;
        geometry->endBuild();
        object->storeDynamicGeometry();
        // The settings take the mesh's own texture coordinates now, before a mapping can
        // write over them.
        object->updatePortSettings();
        centreImportedPivot(*object);
        created.append(object);
    }
    leftOut.tell();
    diagnostic("OBJ import done.\n");
    return 0;
}

int readOBJMesh(GeometryInterface& target, const char* path, const Matrix4* matrix) {
    ObjTextLines lines(path);
    if (!lines.isOpen()) return -1;
    ObjStatementReader reader(lines, target);
    reader.matrix = matrix;
    reader.bases = {target.getVertexCount(), target.getTexCoordCount(), target.getNormalCount()};
    reader.run();
    return 0;
}
