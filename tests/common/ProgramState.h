#pragma once
// What outlives a test in the test process, put back as the program starts, each part by its
// owner: the scene and game systems (every scene deleted, the archetype cache emptied, the camera
// following nothing), the message bus, the input, what the window commands set (no close asked,
// time at full speed), the debug-line queue, the game's shared values and the editor's state.
// Every fixture that lets the game run calls it at both ends.

void ResetProgramState();
