// The program's start routine.
#pragma once

void program_start();
