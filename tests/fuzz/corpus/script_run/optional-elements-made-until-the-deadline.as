// Optionals an Array makes on and on until the deadline aborts the run: every one is whole or none is kept
Array<Optional<String>> keep;
int Main() { for (int i = 0; i < 100000000; i++) { keep.resize(keep.size() + 64); } return keep.size(); }
