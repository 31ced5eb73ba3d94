// try/catch inside a comparer running on a nested call, with arguments unwound there
class K { int v; K() {} K(int x) { v = x; } int opCmp(const K&in o) const { int r = 0; try { f(v, o.v, "x"); } catch { r = v - o.v; } return r; } }
void f(int a, int b, const String&in s) { Array<int> z(3); int q = 0; q = a / q; }
int Main() { Array<K> a; for (int i = 0; i < 300; ++i) { a << K((i * 37) % 101); } a.sortAsc(); int c = 0; for (uint i = 1; i < a.size(); ++i) { if (a[i-1].v > a[i].v) c++; } return c; }
