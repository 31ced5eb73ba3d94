// A container factory that raises (too many elements), caught ten times: nothing of it stays
int Main() { int c = 0; for (int i = 0; i < 10; i++) { try { Array<int> a(4000000000); } catch { c++; } } return c; }
