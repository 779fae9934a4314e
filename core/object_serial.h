#pragma once
// ObjectSerial: a number that no other holder made in this run bears. Records that remember
// another by its address (a timeline row its track, a port link the member it found a port in)
// compare the serial too: a record made where a deleted one stood has the old address and a new
// serial. A copy takes a number of its own; an assignment keeps the number the object has.

#include <cstdint>

class ObjectSerial {
  public:
    ObjectSerial() : value_(next()) {}
    ObjectSerial(const ObjectSerial& /*other*/) : value_(next()) {}
    ObjectSerial& operator=(const ObjectSerial& /*other*/) { return *this; }

    uint64_t value() const { return value_; }
    // A number from the same count, for holders that renumber themselves.
    static uint64_t next();

  private:
    uint64_t value_;
};
