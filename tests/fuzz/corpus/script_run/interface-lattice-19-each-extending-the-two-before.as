// 19 interfaces, each extending the two before it, and one class implementing the last: each interface is
// copied once into the class however many paths reach it, so it builds and Main returns 18.
interface I0 { int m0(); }
interface I1 : I0 { int m1(); }
interface I2 : I1, I0 { int m2(); }
interface I3 : I2, I1 { int m3(); }
interface I4 : I3, I2 { int m4(); }
interface I5 : I4, I3 { int m5(); }
interface I6 : I5, I4 { int m6(); }
interface I7 : I6, I5 { int m7(); }
interface I8 : I7, I6 { int m8(); }
interface I9 : I8, I7 { int m9(); }
interface I10 : I9, I8 { int m10(); }
interface I11 : I10, I9 { int m11(); }
interface I12 : I11, I10 { int m12(); }
interface I13 : I12, I11 { int m13(); }
interface I14 : I13, I12 { int m14(); }
interface I15 : I14, I13 { int m15(); }
interface I16 : I15, I14 { int m16(); }
interface I17 : I16, I15 { int m17(); }
interface I18 : I17, I16 { int m18(); }
class C : I18 {
	int m0() { return 0; }
	int m1() { return 1; }
	int m2() { return 2; }
	int m3() { return 3; }
	int m4() { return 4; }
	int m5() { return 5; }
	int m6() { return 6; }
	int m7() { return 7; }
	int m8() { return 8; }
	int m9() { return 9; }
	int m10() { return 10; }
	int m11() { return 11; }
	int m12() { return 12; }
	int m13() { return 13; }
	int m14() { return 14; }
	int m15() { return 15; }
	int m16() { return 16; }
	int m17() { return 17; }
	int m18() { return 18; }
}
int Main() { C c; I18@ i = c; I0@ j = c; return i.m18() + j.m0(); }
