// The same with an Array<int>(1000) local, caught 100,000 times: memory must stay flat
int bad() { int z = 0; return 1 / z; }
int Main() { int c = 0; for (int i = 0; i < 100000; i++) { try { Array<int> a(1000); } catch { c++; } try { Array<int> b(1000); bad(); } catch { c++; } } return c; }
