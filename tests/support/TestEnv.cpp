#include "support/TestEnv.h"

namespace testenv {
QString sourceDir() { return QStringLiteral(NUDO_SOURCE_DIR); }
QString binDir() { return QStringLiteral(NUDO_BIN_DIR); }
} // namespace testenv
