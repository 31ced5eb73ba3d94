// Recursion until the call stack is full, making an object on every level before the next call: the call the full
// stack refuses is that object's constructor, and the object, never constructed, is freed without its destructor
// (Main returns the objects counted alive, 0)
int live = 0;
class C { String s = 'text'; C@ next; C() { ++live; } ~C() { --live; } }
void rec() { C c; rec(); }
int Main() { try { rec(); } catch {} return live; }
