// Compiled with -Wall -Wextra -Wpedantic -Werror: the public headers are plain standard
// C++20 that a host can include under strict warnings.
#include <nuv/NuvAudioTimeLines.h>

int main()
{
    return 0;
}
