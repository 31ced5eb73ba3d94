// Array<C>(2^20) whose first element constructor raises, caught 100 times: each element block is released
class C { C() { int z = 0; z = 1 / z; } }
int Main() { int c = 0; for (int i = 0; i < 100; i++) { try { Array<C> a(1 << 20); } catch { c++; } } return c; }
