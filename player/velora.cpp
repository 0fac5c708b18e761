// The program unit: filled in with the windows.
int main() {
  return 0;
}
