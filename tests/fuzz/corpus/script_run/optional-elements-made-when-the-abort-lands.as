// An Array making Optionals over and over: an abort that lands between two constructions ends the run
Array<Optional<int>> keep;
int Main() { for (int n = 0; n < 150; n++) { keep.resize(0); keep.resize(1 << 16); } return 0; }
