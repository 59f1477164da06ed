// An empty program that checks nothing and returns 0 from main.
int main(){}
