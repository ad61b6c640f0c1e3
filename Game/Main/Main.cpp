// The client program. Start-up of the game shell is not built yet: the
// program reports what it is and ends.
#include <cstdio>

int main() {
    std::printf("Hollowmere client (Hm), build 30412: the game shell is not built yet.\n");
    return 0;
}
