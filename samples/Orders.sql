-- The sample database of Halvek: customers, their orders and order lines,
-- the products ordered and the employees who took the orders.
-- Each statement ends with ";" at the end of a line.

CREATE TABLE Customers (
    CustomerID INTEGER PRIMARY KEY AUTOINCREMENT,
    CompanyName VARCHAR(40) NOT NULL,
    ContactName VARCHAR(30),
    City VARCHAR(15),
    Phone VARCHAR(24)
);

CREATE TABLE Employees (
    EmployeeID INTEGER PRIMARY KEY AUTOINCREMENT,
    LastName VARCHAR(20) NOT NULL,
    FirstName VARCHAR(10) NOT NULL,
    Title VARCHAR(30),
    ReportsTo INTEGER REFERENCES Employees (EmployeeID)
);

CREATE TABLE Products (
    ProductID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProductName VARCHAR(40) NOT NULL,
    UnitPrice NUMERIC(10, 2) NOT NULL DEFAULT 0,
    Discontinued INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Orders (
    OrderID INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerID INTEGER NOT NULL REFERENCES Customers (CustomerID),
    EmployeeID INTEGER REFERENCES Employees (EmployeeID),
    OrderDate DATETIME NOT NULL,
    ShipCity VARCHAR(15)
);

CREATE TABLE "Order Details" (
    OrderID INTEGER NOT NULL REFERENCES Orders (OrderID),
    ProductID INTEGER NOT NULL REFERENCES Products (ProductID),
    Quantity INTEGER NOT NULL DEFAULT 1,
    UnitPrice NUMERIC(10, 2) NOT NULL,
    PRIMARY KEY (OrderID, ProductID)
);

CREATE VIEW "Order Totals" AS
    SELECT o.OrderID, c.CompanyName, SUM(d.Quantity * d.UnitPrice) AS Total
    FROM Orders o
    JOIN Customers c ON c.CustomerID = o.CustomerID
    JOIN "Order Details" d ON d.OrderID = o.OrderID
    GROUP BY o.OrderID, c.CompanyName;

INSERT INTO Customers (CompanyName, ContactName, City, Phone) VALUES ('Harbour Provisions', 'Maria Lind', 'Bergen', '55 21 40 10');
INSERT INTO Customers (CompanyName, ContactName, City, Phone) VALUES ('North Quay Traders', 'Tom Weller', 'Hull', '01482 220 310');
INSERT INTO Customers (CompanyName, ContactName, City, Phone) VALUES ('Casa Alvarez', 'Ines Alvarez', 'Sevilla', '954 22 81 03');

INSERT INTO Employees (LastName, FirstName, Title, ReportsTo) VALUES ('Okafor', 'Grace', 'Sales Manager', NULL);
INSERT INTO Employees (LastName, FirstName, Title, ReportsTo) VALUES ('Brandt', 'Lukas', 'Sales Representative', 1);
INSERT INTO Employees (LastName, FirstName, Title, ReportsTo) VALUES ('Sato', 'Emi', 'Sales Representative', 1);

INSERT INTO Products (ProductName, UnitPrice, Discontinued) VALUES ('Smoked Herring', 12.50, 0);
INSERT INTO Products (ProductName, UnitPrice, Discontinued) VALUES ('Rye Crispbread', 4.20, 0);
INSERT INTO Products (ProductName, UnitPrice, Discontinued) VALUES ('Cloudberry Jam', 9.80, 0);
INSERT INTO Products (ProductName, UnitPrice, Discontinued) VALUES ('Olive Oil 1 l', 11.00, 1);

INSERT INTO Orders (CustomerID, EmployeeID, OrderDate, ShipCity) VALUES (1, 2, '2026-03-02', 'Bergen');
INSERT INTO Orders (CustomerID, EmployeeID, OrderDate, ShipCity) VALUES (2, 3, '2026-03-05', 'Hull');
INSERT INTO Orders (CustomerID, EmployeeID, OrderDate, ShipCity) VALUES (1, 2, '2026-03-11', 'Bergen');

INSERT INTO "Order Details" (OrderID, ProductID, Quantity, UnitPrice) VALUES (1, 1, 10, 12.50);
INSERT INTO "Order Details" (OrderID, ProductID, Quantity, UnitPrice) VALUES (1, 2, 24, 4.20);
INSERT INTO "Order Details" (OrderID, ProductID, Quantity, UnitPrice) VALUES (2, 3, 6, 9.80);
INSERT INTO "Order Details" (OrderID, ProductID, Quantity, UnitPrice) VALUES (3, 1, 5, 12.50);
INSERT INTO "Order Details" (OrderID, ProductID, Quantity, UnitPrice) VALUES (3, 4, 2, 11.00);
