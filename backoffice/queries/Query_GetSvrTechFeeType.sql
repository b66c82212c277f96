-- The service-fee type a company is charged by.
select l_company_no, c_serfee_type from tsvrtechfeetype where l_company_no = :l_company_no
