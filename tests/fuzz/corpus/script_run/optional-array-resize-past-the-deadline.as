// Array<Optional<C>> resized to 2^17 whose making may outlast the deadline
class C { Array<double> d(1000); }
Array<Optional<C>> a;
int Main() { a.resize(1 << 17); return a.size(); }
