// The static objects, in their construction order: the window (with its timer and input
// system), the ten meshes, the sound system. Destruction runs in reverse at exit. Each is
// declared beside its type or the code that uses it.
#include "assets/bitmap_font.h"
#include "audio/sound_system.h"
#include "game/pointer_images.h"
#include "game/scene.h"
#include "platform/gl_window.h"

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
