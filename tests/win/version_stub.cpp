// A program that does nothing: the version tests read only the version
// information linked into it (version_ja.rc or version_en.rc).
int main() { return 0; }
