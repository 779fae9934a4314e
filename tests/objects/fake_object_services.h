#pragma once
// Object services for tests: keeps the messages objects show and, when asked, builds a ray tree
// that counts how often it was built.

#include <string>
#include <vector>

#include "objects/object.h"
#include "objects/object_services.h"

class FakeObjectServices : public ObjectServices {
  public:
    struct CountingTree : ObjectRayTree {
        void clear() override {}
    };

    void showMessage(const char* text) override { messages.push_back(text); }
    std::unique_ptr<ObjectRayTree> buildRayTree(Object& object) override {
        ++treesBuilt;
        lastTreeObject = &object;
        return buildTrees ? std::make_unique<CountingTree>() : nullptr;
    }

    std::vector<std::string> messages;
    bool buildTrees = true;
    int treesBuilt = 0;
    Object* lastTreeObject = nullptr;
};
