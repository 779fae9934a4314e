#pragma once
// The warning sound the program plays on refused input.
void alertBeep();
