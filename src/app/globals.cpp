// The static objects, in their construction order: the window (with its timer and input
// system), the ten meshes, the sound system. Destruction runs in reverse at exit.
#include "app/globals.h"

GLWindow mainWindow;
Mesh meshMasad;
Mesh meshMasai;
Mesh meshTavan;
Mesh meshTop;
Mesh meshYer;
Mesh meshBasi;
Mesh meshOrta;
Mesh meshTakalar;
Mesh meshTakasi;
Mesh meshAski;
SoundSystem soundSystem;

BitmapFont font;
GLuint texMasa, texMavi, texTavan, texBeyaz, texKirmizi, texSari, texYer, texOrta, texBas;
GLuint texPointerImage, texPointerMask;
