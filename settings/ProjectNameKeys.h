#pragma once

// The key filters of the two component name boxes: each answers the code the
// box then acts on, the code itself or 0 to swallow it. KeyDown codes are
// the keys' (letters 65 to 90, main-keyboard digits 48 to 57), KeyPress
// codes the characters typed; HasText tells whether the box held a
// character before the key.
short VBProjectNameKeyDown(short KeyCode, bool HasText);
short VBProjectNameKeyPress(short KeyAscii, bool HasText);
short WrapperClassKeyDown(short KeyCode, bool HasText);
short WrapperClassKeyPress(short KeyAscii, bool HasText);
