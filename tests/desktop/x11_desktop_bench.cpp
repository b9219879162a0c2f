// An empty program that returns 0 as soon as it starts.
int main() {}
