/* The data directory, listed once: every file the game reads from it, the variable it loads
   into and the mkdata function that writes it. The start-up code, the sound system, mkdata,
   its build rule (which reads the X( lines), the data tests and the benchmarks all use it.

   Each list calls X(name, extension, variable, writer), in the order the game loads them.
   A file lies at DATA_DIRECTORY name extension; the texture loader appends ".jpg" itself,
   so textures are opened by name alone. Plain C, for the start-up probe. */
#pragma once

/* The game reads the directory from its working directory. */
#define DATA_DIRECTORY "veri/"

#define DATA_TEXTURES(X)                              \
    X("resim/masa", ".jpg", texMasa, makeTableWood)   \
    X("resim/mavi", ".jpg", texMavi, makeFelt)        \
    X("resim/tavan", ".jpg", texTavan, makeCeiling)   \
    X("resim/beyaz", ".jpg", texBeyaz, makeWhiteBall) \
    X("resim/kirmizi", ".jpg", texKirmizi, makeRedBall) \
    X("resim/sari", ".jpg", texSari, makeYellowBall)  \
    X("resim/yer", ".jpg", texYer, makeFloorBoards)   \
    X("resim/orta", ".jpg", texOrta, makeCueWoods)    \
    X("resim/bas", ".jpg", texBas, makeButtWoods)

#define DATA_MESHES(X)                                   \
    X("model/masad", ".bin", meshMasad, makeFrame)       \
    X("model/masai", ".bin", meshMasai, makeCloth)       \
    X("model/tavan", ".bin", meshTavan, makeRoom)        \
    X("model/top", ".bin", meshTop, makeBall)            \
    X("model/yer", ".bin", meshYer, makeFloor)           \
    X("model/orta", ".bin", meshOrta, makeCueBack)       \
    X("model/basi", ".bin", meshBasi, makeCueFront)      \
    X("model/takalar", ".bin", meshTakalar, makeRackCues) \
    X("model/takasi", ".bin", meshTakasi, makeRack)      \
    X("model/aski", ".bin", meshAski, makeLamp)

/* Loaded twice, into font.textureA and font.textureB. */
#define DATA_FONT(X) X("arabirim/font", ".jpg", font, makeFontImage)

/* Opened by the sound system: the music as a looping stream, the effect as a sound. */
#define DATA_MUSIC(X) X("fantasy", ".xm", music, makeMusic)
#define DATA_HIT_SOUND(X) X("shoot", ".wav", hitSound, makeHitSound)

#define DATA_FILES(X) DATA_TEXTURES(X) DATA_MESHES(X) DATA_FONT(X) DATA_MUSIC(X) DATA_HIT_SOUND(X)

/* For one entry: its path, and its path without the extension (as the texture loader wants). */
#define DATA_PATH(name, extension, variable, writer) DATA_DIRECTORY name extension
#define DATA_PATH_STEM(name, extension, variable, writer) DATA_DIRECTORY name
