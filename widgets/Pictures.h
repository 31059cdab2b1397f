#pragma once

// Makes the program's pictures (":/pictures/...") available; safe to call again.
void LoadPictures();
