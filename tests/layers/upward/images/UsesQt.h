// A picture reader that includes Qt: the layer check must refuse it.
#include <QImage>
