// Creating a context fails here, and says so.
#include "Net/Sspi/Sspi.h"

#include <gtest/gtest.h>

TEST(Sspi, CreatingAContextFailsWithoutASecurityPackageService) {
    EXPECT_EQ(SspiCreate("NTLM", SSPI_SIDE_CLIENT), nullptr);
    SspiDestroy(nullptr);  // destroying nothing is allowed
}
