// An empty program linked with every object of one library and the layers that library links:
// a call from the library into a layer above it has nothing to resolve it, and the link fails.
int main() { return 0; }
