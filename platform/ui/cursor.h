#pragma once
// The pointer's shape: one of the display's standard cursors or a cursor resource of the program.

namespace platform {

enum class StdCursor { Arrow, Wait, IBeam, Cross, Hand, SizeWE, SizeNS, SizeAll };

struct Cursor {
    StdCursor standard = StdCursor::Arrow;
    int resourceId = 0;  // a cursor resource (Resources::cursor) when not 0; standard otherwise

    static constexpr Cursor of(StdCursor s) { return {s, 0}; }
    static constexpr Cursor fromResource(int id) { return {StdCursor::Arrow, id}; }

    friend constexpr bool operator==(const Cursor&, const Cursor&) = default;
};

// Sets the pointer's shape now (the display shows it over the program's windows). Windows whose
// class names a cursor get it again at each pointer move over them.
void setCursor(const Cursor& cursor);
Cursor currentCursor();

}  // namespace platform
