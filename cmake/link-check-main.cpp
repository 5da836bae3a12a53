// The entry point of the layers' link check (CMakeLists.txt): the program is linked
// to see that every object of one library finds what it needs below it, never run.
int main() { return 0; }
