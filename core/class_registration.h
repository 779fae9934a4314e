#pragma once
// registerOncePerClass: a class registers its keywords once, when its first object is made; later
// objects find the class's table filled.

#include <type_traits>

// Runs the registration of class T (a member that registers into the object's table, its bases'
// keywords first) for the first object of T only. Called from each constructor of T with the
// object being made, so the virtual calls inside reach T's own table; later objects of T, made by
// any of its constructors, leave the filled table as it is. Thread-safe: an object made on
// another thread meanwhile waits for the table to be filled.
template <typename T>
void registerOncePerClass(T* object, void (std::type_identity_t<T>::*registration)()) {
    static const bool registered = ((object->*registration)(), true);
    (void)registered;
}
