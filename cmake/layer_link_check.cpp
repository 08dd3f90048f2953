// The program of a layer's link check: the build links every object of one layer with the
// layers below it into this, so a symbol that only a higher layer defines fails the build.
int main() { return 0; }
