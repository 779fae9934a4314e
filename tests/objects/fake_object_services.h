#pragma once
// Object services for tests: keeps the messages objects show and, when asked, builds a ray tree
// that counts how often it was built.

#include <string>
#include <vector>

#include "objects/base/object.h"
#include "objects/base/object_services.h"
#include "tests/support/user_messages_recorder.h"

// Its messages are the recorder's.
class FakeObjectServices : public ObjectServices, public UserMessagesRecorder {
  public:
    struct CountingTree : ObjectRayTree {
        void clear() override {}
    };

    std::unique_ptr<ObjectRayTree> buildRayTree(Object& object) override {
        ++treesBuilt;
        lastTreeObject = &object;
        return buildTrees ? std::make_unique<CountingTree>() : nullptr;
    }

    bool buildTrees = true;
    int treesBuilt = 0;
    Object* lastTreeObject = nullptr;
};
